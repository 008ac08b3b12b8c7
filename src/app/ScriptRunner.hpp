#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/Script.hpp"
#include "platform/engine/Engine.hpp"

namespace app {

// Plays parsed script commands against a running engine, a fixed step per frame.
class ScriptRunner {
public:
    ScriptRunner(engine::Engine& engine, float dt) : engine_(engine), dt_(dt) {}

    // False on the first command that fails; error() says which line and why.
    bool run(const std::vector<ScriptCommand>& commands);
    void runFrames(long n);
    bool screenshot(const std::string& file);
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const ScriptCommand& c, const std::string& message);
    // One command: the player's input (pointer, keys, pad), or what happens around the game.
    bool input(const ScriptCommand& c);
    bool control(const ScriptCommand& c);
    std::optional<engine::Vec2> worldToWindow(engine::Vec3 world, const ScriptCommand& c);
    std::optional<engine::Vec2> nodeToWindow(const std::string& path, const ScriptCommand& c);
    // Press and release (or press, move, release) in window pixels from the top-left.
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    bool writeJson(const std::string& file, const std::string& text, const ScriptCommand& c);
    engine::Engine& engine_;
    float dt_;
    bool quit_ = false;
    std::string error_;
};

}  // namespace app
