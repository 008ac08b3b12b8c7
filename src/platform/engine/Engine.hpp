#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/WindowGeometry.hpp"
#include "platform/scene/Scene.hpp"

namespace engine {
class Renderer;
}

namespace engine {

struct EngineOptions {
    bool headless = true;
    int width = 540;
    int height = 960;
    std::string title = "Snoutville Stars";
    std::string scene = "Scenes/Game";
    std::string dataDir{};  // the store and the log live here; empty: in memory only
    std::optional<uint64_t> seed{};
    std::string language{};  // overrides the device language when set
    // Windows: reopen where the last run left the window (window.json in the data folder).
    bool rememberWindow = true;
};

// Owns the scene and runs the frame: components, waits, tweens, deferred destruction,
// scene reload, the store's frame commit. One engine is current at a time.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    // Opens the store and loads the scene. False (with a message) when the scene can't load.
    bool start(std::string* error = nullptr);
    // One frame of `dt` seconds of real time. A window also polls its events and presents the
    // frame; headless frames draw nothing until a picture is asked for.
    void frame(float dt);
    // The window's loop on real time, until the window closes or quit() is called. Returns the
    // exit code.
    int runWindowed();
    // Draws the current scene (headless: off-screen) and writes it as a PNG.
    bool screenshot(const std::string& file, std::string* error = nullptr);
    Renderer* renderer() { return renderer_.get(); }
    // Called at the end of every frame that ran (tests watch each frame through it).
    void setAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }

    // Windows only (F11): full screen on the window's display, or back. False headless.
    bool toggleFullscreen();
    bool fullscreen() const;

    // The app going to the background and coming back, and its end.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Out of sight (minimised or hidden) but still running: the game plays on at a few frames
    // a second and draws nothing. Not an absence, so nothing is paid for it on return.
    void minimise();
    void restore();
    bool minimised() const { return minimised_; }
    // Whether the window has the keyboard focus (always true headless).
    bool focused() const { return focused_; }
    // The rate the window's loop draws at now: the display's refresh (60 Hz when unknown),
    // less without focus or after a while without input.
    double frameRate() const;
    // The same rule on its own: a refresh of 0 is unknown.
    static double paceFor(int refreshHz, bool focused, double secondsSinceInput);
    void quit();
    bool quitRequested() const { return quit_; }

    Scene& scene() { return scene_; }
    const EngineOptions& options() const { return options_; }

    // A second copy started on the same data folder leaves this file there to have the running
    // window brought to the front; the window removes it when it has done so.
    static constexpr const char* kRaiseRequest = "raise.request";

    static constexpr double kFallbackRate = 60;
    static constexpr double kUnfocusedRate = 20;
    // Nobody has touched the game for a while: the island keeps moving, at half the work; left
    // open for its income (half a minute untouched, nobody watching closely), at a sixth: the
    // surf and the hops still move, less smoothly.
    static constexpr double kIdleRate = 30;
    static constexpr double kIdleAfterSeconds = 4;
    static constexpr double kLeftOpenRate = 10;
    static constexpr double kLeftOpenAfterSeconds = 30;
    // Out of sight: enough frames that no game time is lost to the frame cap, no more.
    static constexpr double kMinimisedRate = 4;

private:
    static constexpr int kAwayWakeMs = 500;
    void handleEvent(const SDL_Event& e);
    void answerRaiseRequest();
    void placeOnceFramed();
    bool windowAway() const;
    SDL_Window* window() const;
    void restoreWindowGeometry();
    void trackWindowGeometry();
    void saveWindowGeometry();

    EngineOptions options_;
    std::optional<WindowGeometry> windowed_;  // the last size and place outside full screen
    struct PendingPlace {
        int x, y;
        int framesLeft;
    };
    static constexpr int kPlaceFrames = 60;
    std::optional<PendingPlace> pendingPlace_;  // a restored place to give again once framed
    std::unique_ptr<Renderer> renderer_;
    Scene scene_;  // after the renderer, so it goes first and its textures find the renderer alive
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    std::chrono::steady_clock::time_point lastInput_ = std::chrono::steady_clock::now();
    bool manualFullscreen_ = false;  // full screen by hand, where no window manager does it
    bool quit_ = false;
    std::function<void()> afterFrame_;
};

}  // namespace engine
