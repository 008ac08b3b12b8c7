/*
 * Connects a component to the scene that drives it, which is reached through the owning node.
 * Enabling and destroying only set flags and pass the component on; the callbacks then run inside
 * the scene. Without a node or scene the flags alone record the change.
 */
#include "platform/scene/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/scene/ActivationScratch.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/scene/TypeName.hpp"

namespace engine {

Scene* Component::scene() const {
    return node_ ? node_->scene() : nullptr;
}

std::string demangledTypeName(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : t.name();
    // The name is already copied into full, and free accepts the null left by a failed demangle.
    std::free(demangled);
    // Drop the namespaces, but not those inside template arguments.
    size_t cut = std::string::npos;
    // Only a "::" at depth 0 moves the cut: "a::Box<b::Item>" becomes "Box<b::Item>".
    int depth = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && full[i + 1] == ':') cut = i + 1;
    }
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string Component::typeName() const {
    return demangledTypeName(typeid(*this));
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SceneNode::touchTree();
    Scene* s = scene();
    if (!s || !node_->activeInHierarchy()) return;
    // Taken only when the node is active; otherwise the stored flag takes effect when the node
    // comes up.
    ActivationScratch lists;
    (on ? lists.up() : lists.down()).push_back(this);
    s->onActivated(lists.up(), lists.down());
}

void Component::destroy() {
    if (destroyQueued_) return;
    if (Scene* s = scene())
        s->queueDestroy(this);
    else
        destroyQueued_ = true;
    SceneNode::touchTree();
}

}  // namespace engine
