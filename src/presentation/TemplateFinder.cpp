#include "presentation/TemplateFinder.hpp"

#include "platform/resources/Resources.hpp"

namespace Tumblepaw {

std::vector<TemplateFinder::Template>& TemplateFinder::list() {
    static std::vector<Template> templates;
    return templates;
}

std::shared_ptr<const engine::Template> TemplateFinder::getTemplate(const std::string& path) {
    // A plain list: a run asks for a few dozen paths at most.
    for (const Template& t : list())
        if (t.path == path) return t.sceneNode;
    auto loaded = engine::Resources::loadTemplate(path);
    list().push_back({path, loaded});
    return loaded;
}

}  // namespace Tumblepaw
