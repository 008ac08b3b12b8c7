#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/layout/Template.hpp"

namespace Tumblepaw {

// Layout templates by resource path, loaded once and kept for the whole run. Callers
// instantiate the template; they never change the cached one.
class TemplateFinder {
public:
    struct Template {
        std::string path;
        std::shared_ptr<const engine::Template> sceneNode;  // null when the path has no template
    };

    // The cached template, loading it on first request; a missing one is remembered as absent.
    static std::shared_ptr<const engine::Template> getTemplate(const std::string& path);
    static const std::vector<Template>& templateList() { return list(); }
    static void clearCache() { list().clear(); }

private:
    static std::vector<Template>& list();
};

}  // namespace Tumblepaw
