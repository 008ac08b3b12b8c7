#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Scene.hpp"

namespace Tumblepaw {

// Base of a scene component of which exactly one lives in the scene, reached through i().
template <class T>
class ManagerBase : public engine::Component {
  public:
    // The cached instance; when none is cached or it was destroyed, the live T of the current
    // scene (cached from then on), or null when the scene has none.
    static T* i() {
        engine::Ref<T>& cache = cached();
        if (T* t = cache.get()) return t;
        engine::Scene* scene = engine::Scene::current();
        if (!scene) return nullptr;
        T* found = scene->findObjectOfType<T>();
        cache = found;
        return found;
    }

  private:
    static engine::Ref<T>& cached() {
        static engine::Ref<T> ref;
        return ref;
    }
};

}  // namespace Tumblepaw
