/*
 * Drives components from activation to destruction. A tree change yields lists of components going
 * up and down; onActivated disables, awakes and enables them and queues their starts, which
 * runStarts works off before the update phases. New components wait in pendingAdd_ until
 * sortPending merges them into updateList_, from which refreshUpdaters derives the per-frame
 * lists. Destruction marks its targets at once, and flushDestroyed later runs the last callbacks,
 * drops the raw pointers from the lists and frees the owners.
 */
#include "platform/scene/Scene.hpp"

#include <algorithm>

namespace engine {

namespace {
Scene* g_current = nullptr;

// Asks executionOrder() directly because order_ is not filled in until registerComponent. Equal
// orders compare false, so the stable sort keeps them in the order they were collected.
bool byOrder(const Component* a, const Component* b) {
    return a->executionOrder() != b->executionOrder() ? a->executionOrder() < b->executionOrder() : false;
}

void markDying(SceneNode* n, std::vector<Component*>& comps) {
    for (auto& c : n->components()) comps.push_back(c.get());
    for (auto& ch : n->children()) markDying(ch.get(), comps);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Runs while this scene may still be the current one, so callbacks fired by the teardown can
    // still reach it through current().
    clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::current() {
    return g_current;
}
void Scene::setCurrent(Scene* s) {
    g_current = s;
}

SceneNode* Scene::addRoot(std::unique_ptr<SceneNode> node) {
    SceneNode* raw = node.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(node));
    SceneNode::touchTree();
    // Must come before refreshActive: a root counts as having an active parent only when its scene
    // is set.
    raw->setSceneRecursive(this);
    std::vector<Component*> up, down;
    raw->refreshActive(up, down);
    onActivated(up, down);
    return raw;
}

void Scene::addRoots(std::vector<std::unique_ptr<SceneNode>> nodes) {
    std::vector<Component*> up, down;
    for (auto& n : nodes) {
        SceneNode* raw = n.get();
        raw->parent_ = nullptr;
        roots_.push_back(std::move(n));
        SceneNode::touchTree();
        raw->setSceneRecursive(this);
        raw->refreshActive(up, down);
    }
    // Called once after the loop, so the first awake() already finds every root of the batch
    // attached, with its active flags settled.
    onActivated(up, down);
}

SceneNode* Scene::createRoot(std::string name) {
    return addRoot(std::make_unique<SceneNode>(std::move(name)));
}

static SceneNode* findActiveByName(const SceneNode* n, std::string_view name) {
    // An inactive or destroyed node hides its whole subtree from the search.
    if (!n->activeInHierarchy() || n->isDestroyed()) return nullptr;
    if (n->name == name) return const_cast<SceneNode*>(n);
    for (auto& ch : n->children())
        if (auto* f = findActiveByName(ch.get(), name)) return f;
    return nullptr;
}

SceneNode* Scene::find(std::string_view path) const {
    if (path.rfind("**/", 0) == 0) {
        std::string_view name = path.substr(3);
        for (auto& r : roots_)
            if (auto* f = findActiveByName(r.get(), name)) return f;
        return nullptr;
    }
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "A/B/C" splits into the root name "A" and the rest "B/C", which that root resolves itself.
    // The first live root with the name decides the result.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& r : roots_)
        if (r->name == first && !r->isDestroyed()) return rest.empty() ? r.get() : r->find(rest);
    return nullptr;
}

// Runs once per component, just before its awake(). seq_ therefore follows awake order and breaks
// ties between equal orders, while order_ caches the virtual call for later sorting.
void Scene::registerComponent(Component* c) {
    if (c->inUpdateList_) return;
    c->inUpdateList_ = true;
    c->seq_ = nextSeq_++;
    c->order_ = c->executionOrder();
    pendingAdd_.push_back(c);
}

void Scene::sortPending() {
    if (pendingAdd_.empty()) return;
    size_t mid = updateList_.size();
    updateList_.insert(updateList_.end(), pendingAdd_.begin(), pendingAdd_.end());
    pendingAdd_.clear();
    auto key = [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
    };
    // Only the new tail needs sorting, since the part before mid is already in order. With orders
    // 0, 0, 10 in the list and 5, -1 pending, the tail becomes -1, 5 and the merge gives -1, 0, 0,
    // 5, 10.
    std::sort(updateList_.begin() + static_cast<long>(mid), updateList_.end(), key);
    std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<long>(mid), updateList_.end(),
                       key);
    updatersDirty_ = true;
}

void Scene::refreshUpdaters() {
    if (!updatersDirty_) return;
    updatersDirty_ = false;
    updaters_.clear();
    lateUpdaters_.clear();
    // A component starts out in both lists, because its marks stay false until the default
    // update() or lateUpdate() has run once.
    for (Component* c : updateList_) {
        if (!c->noUpdate_) updaters_.push_back(c);
        if (!c->noLateUpdate_) lateUpdaters_.push_back(c);
    }
}

void Scene::onActivated(std::vector<Component*>& up, std::vector<Component*>& down) {
    for (Component* c : down) {
        if (c->enabledCalled_) {
            // Cleared before the call, so a nested activation change inside onDisable() cannot
            // disable the component a second time.
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    if (up.empty()) return;
    // Mostly already in order (one execution order); the stable sort would take a buffer.
    if (!std::is_sorted(up.begin(), up.end(), byOrder)) std::stable_sort(up.begin(), up.end(), byOrder);
    for (Component* c : up) {
        // Checked again for each component because an earlier awake() in this batch may have
        // deactivated or destroyed it. A disabled component on an active node still awakes; only
        // onEnable() waits for the enabled flag.
        if (c->awoken_ || c->destroyQueued_ || !c->node_->activeInHierarchy()) continue;
        c->awoken_ = true;
        registerComponent(c);
        c->preAwake();
        c->awake();
    }
    // A separate pass, so that the components awoken in this batch have all run awake() before the
    // first onEnable() here.
    for (Component* c : up) {
        if (c->enabledCalled_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->enabledCalled_ = true;
        c->onEnable();
        if (!c->started_) pendingStart_.push_back(c);
    }
}

void Scene::runStarts() {
    sortPending();
    // A start() may activate further components, which land in pendingStart_. Swapping the list
    // out keeps the batch stable, and the loop repeats until no start is left waiting.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
        });
        for (Component* c : batch) {
            // A component toggled off and on before its start is queued twice; started_ drops the
            // second entry. One that is inactive now is queued again by its next onEnable().
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
    sortPending();
}

void Scene::update() {
    sortPending();
    refreshUpdaters();
    iterating_ = true;
    // Components activated by an update() go to pendingAdd_, so they do not lengthen this list
    // during the loop.
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyQueued_ && c->node_->activeInHierarchy_ &&
            !c->node_->destroyQueued_) {
            c->update();
            // The default update() has just set the mark; the next refreshUpdaters leaves this
            // component out.
            if (c->noUpdate_) updatersDirty_ = true;
        }
    }
    iterating_ = false;
    sortPending();
}

void Scene::lateUpdate() {
    refreshUpdaters();
    iterating_ = true;
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyQueued_ && c->node_->activeInHierarchy_ &&
            !c->node_->destroyQueued_) {
            c->lateUpdate();
            if (c->noLateUpdate_) updatersDirty_ = true;
        }
    }
    iterating_ = false;
    sortPending();
}

void Scene::broadcastPause(bool paused) {
    sortPending();
    // Works on a copy, so a handler that leads to a change of updateList_ does not disturb the
    // loop.
    std::vector<Component*> list = updateList_;
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void Scene::broadcastQuit() {
    sortPending();
    std::vector<Component*> list = updateList_;
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->onApplicationQuit();
}

void Scene::queueDestroy(SceneNode* n) {
    if (n->destroyQueued_) return;
    SceneNode::touchTree();
    // Only the top node is queued, as a weak handle; the walk below marks its descendants.
    destroyNodes_.emplace_back(n);
    // The subtree reads as destroyed at once; it is freed at the end of the frame.
    std::vector<SceneNode*> stack{n};
    while (!stack.empty()) {
        SceneNode* cur = stack.back();
        stack.pop_back();
        cur->destroyQueued_ = true;
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
}

void Scene::queueDestroy(Component* c) {
    c->destroyQueued_ = true;
    SceneNode::touchTree();
    destroyComponents_.emplace_back(c);
}

void Scene::flushDestroyed() {
    // Callbacks may queue more destruction, so each round takes the current queues away and the
    // loop ends when both stay empty.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        SceneNode::touchTree();
        std::vector<Ref<SceneNode>> nodes;
        nodes.swap(destroyNodes_);
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);

        std::vector<SceneNode*> tops;
        for (auto& r : nodes) {
            SceneNode* n = r.get();
            // If a node and its child were both queued, in either order, the child is skipped here
            // because its parent is marked. Freeing the parent takes the child along.
            if (!n || (n->parent_ && n->parent_->destroyQueued_)) continue;
            tops.push_back(n);
        }
        std::vector<Component*> dying;
        for (SceneNode* n : tops) markDying(n, dying);
        for (auto& r : comps)
            if (Component* c = r.get()) dying.push_back(c);

        for (Component* c : dying) {
            // Queuing a node marks nodes only, so its components get their mark here. The list
            // cleanup below relies on it.
            c->destroyQueued_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
        for (Component* c : dying)
            if (c->awoken_) c->onDestroy();

        // The lists hold raw pointers, so marked components must leave them before the objects are
        // freed.
        auto gone = [](Component* c) { return c->destroyQueued_; };
        std::erase_if(updateList_, gone);
        std::erase_if(updaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        std::erase_if(pendingAdd_, gone);
        std::erase_if(pendingStart_, gone);

        // Single components go before the nodes, while node_ still points to a living owner.
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || !c->node_) continue;
            auto& list = c->node_->components_;
            std::erase_if(list, [c](auto& u) { return u.get() == c; });
        }
        // Erasing the owning pointer frees the node with its subtree.
        for (SceneNode* n : tops) {
            auto& list = n->parent_ ? n->parent_->children_ : roots_;
            std::erase_if(list, [n](auto& u) { return u.get() == n; });
        }
    }
}

void Scene::destroyNow(SceneNode* n) {
    queueDestroy(n);
    flushDestroyed();
}

void Scene::performReloadIfRequested() {
    if (!reloadRequested_) return;
    // Cleared first, so a reload requested by a callback or the builder stays pending for the next
    // call.
    reloadRequested_ = false;
    for (auto& r : roots_)
        if (!r->persistent_) queueDestroy(r.get());
    // The old roots are gone before the builder runs, so its lookups cannot meet them.
    flushDestroyed();
    if (builder_) builder_(*this);
}

void Scene::clear() {
    // Queuing does not alter roots_, so the loop is stable; the erasing happens in flushDestroyed.
    for (auto& r : roots_) queueDestroy(r.get());
    flushDestroyed();
    pendingStart_.clear();
    pendingAdd_.clear();
    updateList_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    updatersDirty_ = true;
}

}  // namespace engine
