#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

using Json = nlohmann::json;

// A parsed layout file: one node object (a template) or {"nodes": [...]} (a scene).
struct Template {
    std::string file;  // resource path with its extension, for messages
    Json root;
};

}  // namespace engine
