#include "platform/engine/Engine.hpp"

#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Input.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/Scheduler.hpp"
#include "platform/sdk/Device.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/TweenManager.hpp"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    // Global services start clean for every engine, so tests and runs don't leak into each other.
    Time::reset();
    Scheduler::instance().clear();
    NotificationCenter::instance().clear();
    TweenManager::instance().clear();
    Input::reset();
    Screen::setSize(options_.width, options_.height);
    if (options_.seed) Random::seed(*options_.seed);
    Device::setLanguageOverride(options_.language);
    g_engine = this;
    Scene::setCurrent(&scene_);
}

Engine::~Engine() {
    scene_.clear();
    TweenManager::instance().clear();
    Scheduler::instance().clear();
    PreferenceStore::instance().close();
    if (Scene::current() == &scene_) Scene::setCurrent(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::current() { return g_engine; }

bool Engine::start(std::string* error) {
    PreferenceStore::instance().open(options_.dataDir);
    std::string scenePath = options_.scene;
    if (scenePath.empty()) return true;  // an empty scene that the caller fills
    scene_.setBuilder([scenePath](Scene& s) {
        std::string err;
        if (!loadScene(s, scenePath, &err)) log::error("scene reload failed: {}", err);
    });
    std::string err;
    if (!loadScene(scene_, scenePath, &err)) {
        if (error) *error = err;
        return false;
    }
    return true;
}

void Engine::frame(float dt) {
    Scene::setCurrent(&scene_);
    Time::advance(dt);
    scene_.runStarts();
    scene_.update();
    scene_.lateUpdate();
    Scheduler::instance().runDue();
    TweenManager::instance().update(Time::deltaTime());
    scene_.flushDestroyed();
    scene_.performReloadIfRequested();
    PreferenceStore::instance().commitFrame();
    // Pointer state for the next frame starts now, so events that arrive (or are injected)
    // between two frames count for the next one.
    Input::beginFrame();
}

void Engine::pause() {
    if (paused_) return;
    paused_ = true;
    scene_.broadcastPause(true);
    scene_.flushDestroyed();
    PreferenceStore::instance().flush();
}

void Engine::resume() {
    if (!paused_) return;
    paused_ = false;
    scene_.broadcastPause(false);
}

void Engine::quit() {
    if (quit_) return;
    quit_ = true;
    scene_.broadcastQuit();
    PreferenceStore::instance().flush();
}

}  // namespace engine
