#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <thread>

#include "platform/engine/FramePacer.hpp"
#include "platform/engine/StopSignal.hpp"

#include "platform/audio/AudioDevice.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scheduler.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/Device.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/PushMessaging.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Text.hpp"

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
    TweenManager::instance().setReducedMotion(false);
    Text::setUserScale(1);
    Input::reset();
    Keyboard::reset();
    Gamepad::reset();
    EventSystem::reset();
    PushMessaging::clear();
    Attribution::reset();
    Screen::setSize(options_.width, options_.height);
    // Nobody listens to a headless run: no sound card is looked for, and nothing is said about it.
    AudioDevice::useSilentDriver(options_.headless);
    if (options_.seed) Random::seed(*options_.seed);
    Device::setLanguageOverride(options_.language);
    g_engine = this;
    Scene::setCurrent(&scene_);
}

Engine::~Engine() {
    scene_.clear();
    AudioDevice::close();
    AudioDevice::setAsleep(false);  // the next engine starts with its window shown
    Gamepad::close();
    renderer_.reset();
    TweenManager::instance().clear();
    Scheduler::instance().clear();
    PreferenceStore::instance().close();
    Analytics::shutdown();
    LocalNotifications::shutdown();
    if (Scene::current() == &scene_) Scene::setCurrent(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::current() {
    return g_engine;
}

bool Engine::start(std::string* error) {
    PreferenceStore::instance().open(options_.dataDir);
    Analytics::init(options_.dataDir);
    LocalNotifications::init(options_.dataDir);
    renderer_ = std::make_unique<Renderer>();
    RendererOptions ro;
    ro.title = options_.title;
    ro.width = options_.width;
    ro.height = options_.height;
    ro.headless = options_.headless;
    std::string renderError;
    if (!renderer_->open(ro, &renderError)) {
        // Without a picture the game still plays (tests, servers); only screenshots fail.
        log::error("no renderer: {}", renderError);
        renderer_.reset();
        if (!options_.headless) {
            if (error) *error = "can't open the window: " + renderError;
            return false;
        }
    }
    restoreWindowGeometry();
    if (window()) {
        Gamepad::open();
        // After every other part of SDL is up, so that nothing starts beside it.
        AudioDevice::openInBackground();
        // Setting up the renderer may hide and show the window once: no trip away from the game.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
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
    if (renderer_ && !renderer_->headless())
        renderer_->pollEvents([this](const SDL_Event& e) { handleEvent(e); });
    if (pendingPlace_) placeOnceFramed();
    if (paused_) {
        // Away: no game time passes and nothing is drawn; resume goes on from this point and
        // the away rules pay for the absence once.
        Input::beginFrame();
        Keyboard::beginFrame();
        Gamepad::beginFrame();
        return;
    }
    AudioDevice::poll();
    Time::advance(dt);
    // A minimised window has no pointer over it, and a window nobody has touched for a while
    // has a pointer at rest and no button down: no hover or press to look for. The first event
    // of the next input brings it back in the same frame (it moves lastInput_ first).
    const bool window = renderer_ && !renderer_->headless();
    const bool resting =
        window && !Input::getMouseButton(0) && Input::touchCount() == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastInput_).count() >=
            kIdleAfterSeconds;
    if (!window || (!minimised_ && !resting)) EventSystem::process(scene_);
    scene_.runStarts();
    scene_.update();
    scene_.lateUpdate();
    Scheduler::instance().runDue();
    TweenManager::instance().update(Time::deltaTime());
    scene_.flushDestroyed();
    scene_.performReloadIfRequested();
    PreferenceStore::instance().commitFrame();
    if (renderer_ && !renderer_->headless() && !minimised_) renderer_->render(scene_);
    if (afterFrame_) afterFrame_();
    // Pointer state for the next frame starts now, so events that arrive (or are injected)
    // between two frames count for the next one.
    Input::beginFrame();
    Keyboard::beginFrame();
    Gamepad::beginFrame();
}

void Engine::handleEvent(const SDL_Event& e) {
    Keyboard::handleEvent(e);
    Gamepad::handleEvent(e);
    const bool other =
        Input::isPointerEvent(e) || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    if (other || (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED))
        lastInput_ = std::chrono::steady_clock::now();
    if (e.type == SDL_QUIT) {
        quit();
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        toggleFullscreen();
    } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimise();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Restoring one of two states (hidden and minimised) is not yet back on screen.
                if (!windowAway()) restore();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                lastInput_ = std::chrono::steady_clock::now();  // the player is back: full rate
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                trackWindowGeometry();
                break;
            default:
                break;
        }
    }
}

void Engine::placeOnceFramed() {
    SDL_Window* w = window();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (w && SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0)) {
        SDL_SetWindowPosition(w, pendingPlace_->x, pendingPlace_->y);
        pendingPlace_.reset();
        trackWindowGeometry();
    } else if (!w || --pendingPlace_->framesLeft <= 0) {
        pendingPlace_.reset();  // no window manager, no frame: the first placing was right
    }
}

void Engine::answerRaiseRequest() {
    SDL_Window* w = window();
    if (!w || options_.dataDir.empty()) return;
    std::error_code ec;
    if (!std::filesystem::remove(std::filesystem::path(options_.dataDir) / kRaiseRequest, ec)) return;
    log::info("another copy was started: showing the window");
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w);
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
}

bool Engine::windowAway() const {
    SDL_Window* w = window();
    return w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

double Engine::frameRate() const {
    const int hz = renderer_ ? renderer_->refreshRate() : 0;
    const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastInput_).count();
    return paceFor(hz, focused_, idle);
}

double Engine::paceFor(int refreshHz, bool focused, double secondsSinceInput) {
    double rate = refreshHz > 0 ? refreshHz : kFallbackRate;
    // Nobody is looking closely: keep the island alive on a fraction of the work.
    if (!focused) return std::min(rate, kUnfocusedRate);
    if (secondsSinceInput >= kLeftOpenAfterSeconds) return std::min(rate, kLeftOpenRate);
    if (secondsSinceInput >= kIdleAfterSeconds) return std::min(rate, kIdleRate);
    return rate;
}

int Engine::runWindowed() {
    using Clock = FramePacer::Clock;
    FramePacer pacer(frameRate());
    // Where presenting waits for the display, the limiter aims a little higher, so that it only
    // steps in when the wait doesn't happen and never makes a frame miss its refresh.
    const double vsyncMargin = renderer_ && renderer_->vsync() ? 1.1 : 1.0;
    Clock::time_point last = Clock::now();
    Clock::time_point lookedForRaise = last;
    while (!quit_) {
        if (int sig = StopSignal::received()) {
            log::info("stopped by {}", StopSignal::name(sig));
            quit();
            break;
        }
        if (Clock::now() - lookedForRaise >= std::chrono::seconds(1)) {
            lookedForRaise = Clock::now();
            answerRaiseRequest();
        }
        if (paused_) {
            // Paused from outside: sleep until the window says something.
            if (renderer_) renderer_->waitEvents(kAwayWakeMs, [this](const SDL_Event& e) { handleEvent(e); });
            pacer.restart();
            last = Clock::now();
            continue;
        }
        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        frame(dt);
        pacer.setRate(minimised_ ? kMinimisedRate : frameRate() * (focused_ ? vsyncMargin : 1.0));
        std::this_thread::sleep_until(pacer.next(Clock::now()));
    }
    return 0;
}

bool Engine::screenshot(const std::string& file, std::string* error) {
    if (!renderer_) {
        if (error) *error = "no renderer to take a screenshot with";
        return false;
    }
    Scene::setCurrent(&scene_);
    renderer_->render(scene_);
    if (!renderer_->screenshot(file)) {
        if (error) *error = "can't write the screenshot " + file;
        return false;
    }
    return true;
}

SDL_Window* Engine::window() const {
    return renderer_ ? renderer_->window() : nullptr;
}

bool Engine::fullscreen() const {
    SDL_Window* w = window();
    return w && (manualFullscreen_ || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool Engine::toggleFullscreen() {
    SDL_Window* w = window();
    if (!w) return false;
    if (!fullscreen()) trackWindowGeometry();
    bool on = !fullscreen();
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0 &&
                        (top > 0 || left > 0 || bottom > 0 || right > 0);
    if (manualFullscreen_ || (on && !framed)) {
        // No window manager to ask for full screen (it would only say yes and do nothing): the
        // window itself covers its display without a frame, and goes back the same way.
        manualFullscreen_ = on;
        SDL_SetWindowBordered(w, on ? SDL_FALSE : SDL_TRUE);
        SDL_Rect b{};
        if (on && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &b) == 0) {
            SDL_SetWindowPosition(w, b.x, b.y);
            SDL_SetWindowSize(w, b.w, b.h);
        } else if (!on && windowed_) {
            SDL_SetWindowSize(w, windowed_->width, windowed_->height);
            SDL_SetWindowPosition(w, windowed_->x, windowed_->y);
        }
    } else if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning("can't switch full screen: {}", SDL_GetError());
        return false;
    }
    log::info("full screen {}", on ? "on" : "off");
    return true;
}

// Remembers the plain window only: a full-screen, maximised or minimised size is no size to
// come back to.
void Engine::trackWindowGeometry() {
    SDL_Window* w = window();
    if (!w) return;
    Uint32 flags = SDL_GetWindowFlags(w);
    if (manualFullscreen_) return;
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    WindowGeometry g;
    SDL_GetWindowPosition(w, &g.x, &g.y);
    SDL_GetWindowSize(w, &g.width, &g.height);
    windowed_ = g;
}

void Engine::restoreWindowGeometry() {
    SDL_Window* w = window();
    if (!w) return;
    if (!options_.rememberWindow) {
        trackWindowGeometry();  // a size asked for on the command line stands as it is
        return;
    }
    std::optional<WindowGeometry> saved;
    if (!options_.dataDir.empty()) {
        std::filesystem::path file = std::filesystem::path(options_.dataDir) / "window.json";
        if (auto g = WindowGeometry::load(file)) {
            if (g->onScreen(WindowGeometry::displays())) {
                saved = g;
            } else {
                log::info("the saved window place is off every screen; centring the window");
            }
        }
    }
    if (saved) {
        if (auto area = WindowGeometry::usableArea(w)) saved = saved->fittedTo(*area);
        SDL_SetWindowSize(w, saved->width, saved->height);
        SDL_SetWindowPosition(w, saved->x, saved->y);
        // The saved place is the client area's. Until the window manager has framed the
        // window, SDL doesn't know the frame and places the frame there instead, a title
        // bar too low; so the place is given again once the frame is known.
        pendingPlace_ = PendingPlace{saved->x, saved->y, kPlaceFrames};
    } else if (auto area = WindowGeometry::usableArea(w)) {
        WindowGeometry now;
        SDL_GetWindowPosition(w, &now.x, &now.y);
        SDL_GetWindowSize(w, &now.width, &now.height);
        WindowGeometry fit = now.fittedTo(*area);
        if (fit.width != now.width || fit.height != now.height) {
            log::info("the display is {}x{}: the window starts at {}x{}", area->w, area->h, fit.width,
                      fit.height);
            SDL_SetWindowSize(w, fit.width, fit.height);
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(w)),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(w)));
        }
    }
    trackWindowGeometry();
}

void Engine::saveWindowGeometry() {
    if (!window() || options_.dataDir.empty()) return;
    if (!fullscreen()) trackWindowGeometry();
    if (windowed_) windowed_->save(std::filesystem::path(options_.dataDir) / "window.json");
}

void Engine::pause() {
    if (paused_) return;
    paused_ = true;
    scene_.broadcastPause(true);
    scene_.flushDestroyed();
    PreferenceStore::instance().flush();
}

void Engine::minimise() {
    if (minimised_) return;
    minimised_ = true;
    // The player may never bring the window back; what was played so far is kept now.
    PreferenceStore::instance().flush();
    AudioDevice::setAsleep(true);
}

void Engine::restore() {
    minimised_ = false;
    AudioDevice::setAsleep(false);
}

void Engine::resume() {
    if (!paused_) return;
    paused_ = false;
    scene_.broadcastPause(false);
}

void Engine::quit() {
    if (quit_) return;
    // Every way out (a closed window, SIGTERM, the end of a headless run) takes the pause path
    // first, so what was played since the last once-a-second save is kept.
    pause();
    quit_ = true;
    saveWindowGeometry();
    scene_.broadcastQuit();
    PreferenceStore::instance().flush();
}

}  // namespace engine
