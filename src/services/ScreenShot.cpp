/*
 * Writes the current picture to one fixed file name in the engine's data folder and reports its
 * path a moment later. The component is created on demand through Instance, then looked up from a
 * static reference on later calls.
 */
#include "services/ScreenShot.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/Scheduler.hpp"

namespace Tumblepaw {

namespace {
engine::Ref<ScreenShot>& instanceRef() {
    static engine::Ref<ScreenShot> ref;
    return ref;
}
}  // namespace

ScreenShot* ScreenShot::Instance() {
    // With no instance yet and no current scene the result is null, so callers must check it.
    if (ScreenShot* s = instanceRef().get()) return s;
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return nullptr;
    engine::SceneNode* node = scene->createRoot("ScreenShot");
    node->dontDestroyOnLoad();
    instanceRef() = node->addComponent<ScreenShot>();
    return instanceRef().get();
}

void ScreenShot::Take(std::function<void(const std::string&)> callback) {
    engine::Engine* engine = engine::Engine::current();
    // A missing engine counts as an empty folder, so the branch that uses the engine pointer runs
    // only when there is one.
    const std::string dir = engine ? engine->options().dataDir : std::string();
    std::string path;
    if (dir.empty()) {
        engine::log::warning("screenshot: no data folder to write it to");
    } else {
        path = dir + "/" + fileNameNormal;
        std::string error;
        if (!engine->screenshot(path, &error)) engine::log::warning("screenshot: {}", error);
    }
    // The path is captured by value because Take has returned by the time the wait ends. An empty
    // callback is accepted.
    engine::Scheduler::instance().wait(node(), DELAY, [callback = std::move(callback), path] {
        if (callback) callback(path);
    });
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<ScreenShot>("ScreenShot").done();
}

}  // namespace Tumblepaw
