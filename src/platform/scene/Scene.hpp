#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

// The live node tree. Owns the root nodes, runs the component lifecycle in execution order,
// destroys queued nodes at the end of the frame, and reloads itself on request.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that the running engine (or test harness) shows; null when none.
    static Scene* current();
    static void setCurrent(Scene* s);

    const std::vector<std::unique_ptr<SceneNode>>& roots() const { return roots_; }
    SceneNode* addRoot(std::unique_ptr<SceneNode> node);
    SceneNode* createRoot(std::string name);
    // Attaches several built trees as one batch, so that execution order holds across all of
    // them (a scene file's roots: its first manager awakes before anything else).
    void addRoots(std::vector<std::unique_ptr<SceneNode>> nodes);
    // "/A/B/C" or "A/B/C" from the roots; "**/NAME" finds the first active node of that name
    // in hierarchy order. Null when absent.
    SceneNode* find(std::string_view path) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->getComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Frame phases, called by the engine loop in this order.
    void runStarts();
    void update();
    void lateUpdate();
    void flushDestroyed();
    // App lifecycle broadcast to every active component.
    void broadcastPause(bool paused);
    void broadcastQuit();

    // Rebuilds the scene at the end of the frame: every root that is not persistent is
    // destroyed and the builder runs again.
    using Builder = std::function<void(Scene&)>;
    void setBuilder(Builder b) { builder_ = std::move(b); }
    void reload() { reloadRequested_ = true; }
    bool reloadPending() const { return reloadRequested_; }
    void performReloadIfRequested();
    // Destroys everything at once (no deferral), persistent roots included.
    void clear();

    size_t liveComponentCount() const { return updateList_.size(); }

private:
    friend class SceneNode;
    friend class Component;
    void attachComponents(std::vector<Component*>& comps);  // awake + onEnable in order
    void detachComponents(std::vector<Component*>& comps);  // onDisable
    void registerComponent(Component* c);
    void queueDestroy(SceneNode* n);
    void queueDestroy(Component* c);
    void destroyNow(SceneNode* n);
    void sortPending();
    void onActivated(std::vector<Component*>& on, std::vector<Component*>& off);

    std::vector<std::unique_ptr<SceneNode>> roots_;
    void refreshUpdaters();

    std::vector<Component*> updateList_;  // sorted by (order, seq)
    // updateList_ without the components whose type has no update() (lateUpdate()): the loops
    // that run every frame go over these. Rebuilt when updateList_ or a component's mark changes.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool updatersDirty_ = true;
    std::vector<Component*> pendingAdd_;  // joined after the current phase
    std::vector<Component*> pendingStart_;
    std::vector<Ref<SceneNode>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    bool iterating_ = false;
    bool listDirty_ = false;
    bool reloadRequested_ = false;
    unsigned long long nextSeq_ = 1;
    Builder builder_;
};

}  // namespace engine
