#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "platform/scene/Object.hpp"

namespace engine {

class SceneNode;
class Scene;

// A behaviour attached to a scene node. Lifecycle, in order:
//   awake()      once, when the node is first active in a built tree (fields already set);
//   onEnable()   every time it becomes active and enabled;
//   start()      once, before its first update();
//   update() / lateUpdate()  every frame while active and enabled;
//   onDisable()  when it stops being active and enabled;
//   onDestroy()  once, when destroyed (destruction is deferred to the end of the frame).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneNode* node() const { return node_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Components with a lower order awake, enable and update earlier; equal orders keep
    // creation order.
    virtual int executionOrder() const { return 0; }
    // The registered type name ("Image", "GameManager"); used by layouts and tree dumps.
    virtual std::string typeName() const;

    virtual void awake() {}
    // Runs just before awake(); for bases that must act however subclasses override awake().
    virtual void preAwake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The defaults mark the component so the scene stops calling them: a type's override never
    // changes, and the many components without one cost nothing per frame.
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // Adds what a tree dump should show of this component ("text", "sprite", "fill", ...).
    virtual void inspect(nlohmann::json& /*out*/) const {}

    // Deferred: removed at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyQueued_; }

private:
    friend class SceneNode;
    friend class Scene;
    SceneNode* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyQueued_ = false;
    bool inUpdateList_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    unsigned long long seq_ = 0;
    int order_ = 0;
};

}  // namespace engine
