/*
 * Turns the live scene into nested JSON by walking depth first from the roots, with each node's
 * object holding its children's objects. Nodes and components marked destroyed are left out, a
 * skipped node with its whole subtree.
 */
#include "platform/engine/TreeDump.hpp"

#include "platform/ui/UiLayout.hpp"

namespace engine {

nlohmann::json dumpNode(const SceneNode& node) {
    nlohmann::json out = nlohmann::json::object();
    out["name"] = node.name;
    if (!node.tag.empty()) out["tag"] = node.tag;
    out["active"] = node.activeSelf();
    out["visible"] = node.activeInHierarchy();
    nlohmann::json types = nlohmann::json::array();
    for (auto& c : node.components()) {
        if (c->isDestroyed()) continue;
        types.push_back(c->typeName());
        // Components write into the node's own object, so "components" and "children", set after
        // this loop, replace whatever inspect() put under those names.
        c->inspect(out);
    }
    out["components"] = std::move(types);
    if (node.rect && node.activeInHierarchy())
        if (auto r = UiLayout::screenRectTopLeft(node)) out["screenRect"] = {(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    nlohmann::json children = nlohmann::json::array();
    for (auto& ch : node.children())
        if (!ch->isDestroyed()) children.push_back(dumpNode(*ch));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json dumpTree(const Scene& scene) {
    nlohmann::json roots = nlohmann::json::array();
    for (auto& r : scene.roots())
        if (!r->isDestroyed()) roots.push_back(dumpNode(*r));
    return {{"nodes", std::move(roots)}};
}

}  // namespace engine
