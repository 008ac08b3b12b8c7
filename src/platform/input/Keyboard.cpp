/*
 * Records key presses and releases from SDL events, skipping auto-repeat, and sends injected keys
 * through the same handler.
 */
#include "platform/input/Keyboard.hpp"

#include "platform/input/Gamepad.hpp"

namespace engine {

void Keyboard::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        Gamepad::otherInput();  // the keyboard is in use: a pad's glyphs give way
        down_.insert(e.key.keysym.sym);
        held_.insert(e.key.keysym.sym);
    } else if (e.type == SDL_KEYUP) {
        held_.erase(e.key.keysym.sym);
    }
}

bool Keyboard::injectKey(const std::string& name) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    // After both events the key stays in down_ until beginFrame() but is no longer in held_.
    handleEvent(e);
    e.type = SDL_KEYUP;
    handleEvent(e);
    return true;
}

}  // namespace engine
