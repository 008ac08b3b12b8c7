#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_set>

namespace engine {

// Game controllers through SDL's game controller API: buttons pressed this frame and held, the
// sticks and triggers, hot-plug, and which kind of pad the player holds. Scripts and tests inject
// presses and axes through the same events; a pad injected that way counts as connected.
class Gamepad {
public:
    // The face buttons' lettering a player sees: the Xbox layout unless the pad says otherwise.
    enum class Style { Xbox, PlayStation, Nintendo };

    // Opens the pads already plugged in; later ones arrive as hot-plug events. Needs a window:
    // a headless run has no devices to look at.
    static void open();
    static void close();
    static void handleEvent(const SDL_Event& e);
    static void beginFrame() { down_.clear(); }
    static void reset();

    static bool getButtonDown(SDL_GameControllerButton b) { return down_.count(b) > 0; }
    static bool getButton(SDL_GameControllerButton b) { return held_.count(b) > 0; }
    // -1 .. 1 (triggers 0 .. 1), with a small dead zone.
    static float axis(SDL_GameControllerAxis a);

    static bool connected();
    static Style style() { return style_; }
    // Whether the pad was the last thing the player touched (not the mouse, a finger or a key).
    static bool lastInput() { return lastInput_; }
    // Mouse, touch and keyboard input calls this: the pad's glyphs give way.
    static void otherInput() { lastInput_ = false; }
    // Rumbles the connected pad; false with none or one without motors.
    static bool rumble(float low, float high, uint32_t ms);
    static int rumbles() { return rumbles_; }

    // By SDL's names ("a", "b", "dpup", "leftshoulder", "start"...): a press and its release.
    static bool injectButton(const std::string& name);
    // By SDL's names ("leftx", "lefty", "righttrigger"...), value -1 .. 1.
    static bool injectAxis(const std::string& name, float value);
    // Tests: pretend a pad of this style is plugged in (none: unplugged).
    static void injectConnected(std::optional<Style> style);

private:
    static void use(SDL_GameController* pad);
    static inline std::unordered_set<int> down_;
    static inline std::unordered_set<int> held_;
    static inline float axes_[SDL_CONTROLLER_AXIS_MAX] = {};
    static inline Style style_ = Style::Xbox;
    static inline bool lastInput_ = false;
    static inline bool injected_ = false;
    static inline bool opened_ = false;
    static inline int rumbles_ = 0;
    static inline SDL_GameController* pad_ = nullptr;
};

}  // namespace engine
