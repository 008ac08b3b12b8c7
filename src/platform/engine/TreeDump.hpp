#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/Scene.hpp"

namespace engine {

// The live scene as JSON, one object per node: name, active (own flag), visible (active in the
// hierarchy), components (type names), what each component adds through inspect(), children.
nlohmann::json dumpTree(const Scene& scene);
nlohmann::json dumpNode(const SceneNode& node);

}  // namespace engine
