#pragma once
#include <SDL.h>

#include <string>
#include <unordered_set>

namespace engine {

// Keys pressed this frame and held, from SDL key events (real or injected by scripts).
class Keyboard {
public:
    static void handleEvent(const SDL_Event& e);
    static void beginFrame() { down_.clear(); }
    static void reset() {
        down_.clear();
        held_.clear();
    }
    static bool getKeyDown(SDL_Keycode key) { return down_.count(key) > 0; }
    static bool getKey(SDL_Keycode key) { return held_.count(key) > 0; }
    // A key by its SDL name ("Escape", "F11", "Space", "A"); false for a name SDL doesn't know.
    static bool injectKey(const std::string& name);

private:
    static inline std::unordered_set<SDL_Keycode> down_;
    static inline std::unordered_set<SDL_Keycode> held_;
};

}  // namespace engine
