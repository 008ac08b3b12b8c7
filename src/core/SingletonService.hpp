#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/TypeName.hpp"

namespace Quillon {

// Base of a component that creates itself on demand, reached through Instance(). The first T
// created registers itself; later ones neither replace it nor are destroyed. A type whose
// name holds "Service" after its first letter keeps its scene object across scene reloads.
template <class T>
class SingletonService : public engine::Component {
  public:
    static T* Instance() {
        if (T* t = registered().get()) return t;
        engine::Scene* scene = engine::Scene::current();
        if (!scene) return nullptr;
        engine::SceneNode* node = scene->createRoot(engine::typeNameOf<T>());
        T* created = node->addComponent<T>();
        if (!registered()) registerInstance(created);
        return created;
    }
    static bool hasInstance() { return static_cast<bool>(registered()); }

    void preAwake() final {
        if (!registered()) registerInstance(static_cast<T*>(this));
    }

  private:
    static void registerInstance(T* t) {
        registered() = t;
        if (engine::typeNameOf<T>().find("Service", 1) != std::string::npos) t->node()->dontDestroyOnLoad();
    }
    static engine::Ref<T>& registered() {
        static engine::Ref<T> ref;
        return ref;
    }
};

}  // namespace Quillon
