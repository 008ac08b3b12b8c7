/*
 * Maintains the node tree, in which each parent owns its children and world transforms are
 * computed on demand by walking up the parents. Attaching or moving a node follows a fixed order:
 * place it in the owning list, pass the scene down, refresh the active flags, then hand the
 * changed components to the scene for their callbacks. The cached active flag depends on the
 * node's own switch, its parent's flag and pending destruction.
 */
#include "platform/scene/SceneNode.hpp"

#include "platform/scene/ActivationScratch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Turns counter-clockwise about z and leaves z alone: (1, 0) by 90 degrees gives (0, 1). Zero
// degrees returns the input exactly, without trigonometric rounding.
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

SceneNode::SceneNode(std::string n) : name(std::move(n)) {}

SceneNode::~SceneNode() {
    touchTree();
    // Children first, so that no child outlives the parent pointer it holds.
    children_.clear();
    components_.clear();
}

Vec3 SceneNode::position() const {
    return parent_ ? parent_->transformPoint(localPosition) : localPosition;
}

void SceneNode::setPosition(Vec3 world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

float SceneNode::rotationZ() const {
    return parent_ ? parent_->rotationZ() + localEulerAngles.z : localEulerAngles.z;
}

Vec3 SceneNode::lossyScale() const {
    return parent_ ? parent_->lossyScale().scaled(localScale) : localScale;
}

// Scales, then rotates, then translates. For a node at (10, 0) with scale 2 and rotation 90, local
// (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
Vec3 SceneNode::transformPoint(Vec3 local) const {
    return position() + rotateZ(local.scaled(lossyScale()), rotationZ());
}

// Undoes transformPoint in reverse order: (10, 6) in that example goes back to (3, 0). An axis
// with zero scale cannot be inverted and yields 0.
Vec3 SceneNode::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotateZ(world - position(), -rotationZ());
    Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

RectTransform& SceneNode::rectTransform() {
    if (!rect) rect.emplace();
    return *rect;
}

void SceneNode::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // Outside a scene only the switch is stored; attaching the node later evaluates it through
    // refreshActive.
    if (!scene_) return;
    ActivationScratch lists;
    refreshActive(lists.up(), lists.down());
    scene_->onActivated(lists.up(), lists.down());
}

void SceneNode::refreshActive(std::vector<Component*>& up, std::vector<Component*>& down) {
    // Reads the parent's cached flag, so parents must be refreshed before their children, as the
    // recursion below does. A root is active only inside a scene.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    bool now = activeSelf_ && parentActive && !destroyQueued_;
    if (now != activeInHierarchy_) {
        touchTree();
        activeInHierarchy_ = now;
        // Only nodes whose state flipped contribute components, parents ahead of children;
        // callbacks wait until the whole subtree has its new flags.
        for (auto& c : components_) (now ? up : down).push_back(c.get());
    }
    for (auto& ch : children_) ch->refreshActive(up, down);
}

void SceneNode::setSceneRecursive(Scene* s) {
    touchTree();
    scene_ = s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

void SceneNode::collectComponents(std::vector<Component*>& out, bool activeOnly) {
    if (activeOnly && !activeInHierarchy_) return;
    for (auto& c : components_) out.push_back(c.get());
    for (auto& ch : children_) ch->collectComponents(out, activeOnly);
}

size_t SceneNode::siblingIndex() const {
    // A detached root falls back to its own children, where it is not found, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneNode::setSiblingIndex(size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    size_t from = siblingIndex();
    // The list contains this node, so its size is at least 1 and the subtraction cannot wrap.
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    touchTree();
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<long>(from));
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    list->insert(list->begin() + static_cast<long>(index), std::move(self));
}

void SceneNode::setAsLastSibling() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (list && !list->empty()) setSiblingIndex(list->size() - 1);
}

SceneNode* SceneNode::find(std::string_view p) const {
    const SceneNode* cur = this;
    while (!p.empty() && cur) {
        size_t slash = p.find('/');
        std::string_view step = p.substr(0, slash);
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        // Empty steps are skipped, so "A//B" equals "A/B", and an empty path returns this node.
        if (step.empty()) continue;
        const SceneNode* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == step && !ch->destroyQueued_) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<SceneNode*>(cur);
}

std::string SceneNode::path() const {
    return parent_ ? parent_->path() + "/" + name : "/" + name;
}

void SceneNode::setParent(SceneNode* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (auto* a = newParent; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    auto* fromList = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!fromList) return;  // a detached root is owned by whoever built it
    // World values must be read before the parent changes, since they are derived from the parent
    // chain.
    Vec3 world = position();
    float rotZ = rotationZ();
    Vec3 scale = lossyScale();
    auto it = std::find_if(fromList->begin(), fromList->end(), [&](auto& u) { return u.get() == this; });
    if (it == fromList->end()) return;
    touchTree();
    // Holds ownership while the node is in neither list; erasing the entry without this would
    // delete the node.
    std::unique_ptr<SceneNode> self = std::move(*it);
    fromList->erase(it);
    // A node moved to the top level stays in its own scene as a root.
    Scene* s = newParent ? newParent->scene_ : scene_;
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (s)
        s->roots_.push_back(std::move(self));
    if (worldPositionStays) {
        setPosition(world);
        // World rotation 90 under a parent at 30 leaves a local 60. Scale divides likewise: 6
        // under a parent scale of 2 gives 3, and an axis where the parent scale is 0 keeps the
        // world value.
        localEulerAngles.z = rotZ - (parent_ ? parent_->rotationZ() : 0.0f);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    // Precedes refreshActive, which for a root tests the scene pointer.
    if (scene_ != s) setSceneRecursive(s);
    if (s) {
        std::vector<Component*> up, down;
        refreshActive(up, down);
        s->onActivated(up, down);
    }
}

SceneNode* SceneNode::addChild(std::unique_ptr<SceneNode> child) {
    SceneNode* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    touchTree();
    if (scene_) {
        // The parent link and list entry are already in place, so awake() sees the child at its
        // final position.
        raw->setSceneRecursive(scene_);
        std::vector<Component*> up, down;
        raw->refreshActive(up, down);
        scene_->onActivated(up, down);
    }
    return raw;
}

SceneNode* SceneNode::createChild(std::string childName) {
    return addChild(std::make_unique<SceneNode>(std::move(childName)));
}

Component* SceneNode::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    touchTree();
    // On an inactive node the component just waits; refreshActive collects it when the node comes
    // up.
    if (scene_ && activeInHierarchy_) {
        std::vector<Component*> up{raw}, none;
        scene_->onActivated(up, none);
    }
    return raw;
}

void SceneNode::dontDestroyOnLoad() {
    // Reload checks the persistent flag on roots only, so the node first becomes a root, keeping
    // its world placement.
    if (parent_) setParent(nullptr, true);
    persistent_ = true;
}

void SceneNode::destroy() {
    // A node already marked, directly or through an ancestor, is not queued again.
    if (destroyQueued_) return;
    if (scene_) scene_->queueDestroy(this);
}

}  // namespace engine
