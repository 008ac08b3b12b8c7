#include "app/ScriptRunner.hpp"

#include <cmath>
#include <fstream>

#include "platform/engine/TreeDump.hpp"
#include "platform/time/Clock.hpp"

namespace app {

using Kind = ScriptCommand::Kind;

bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    error_ = "line " + std::to_string(c.line) + ": " + message;
    return false;
}

void ScriptRunner::runFrames(long n) {
    for (long i = 0; i < n; ++i) engine_.frame(dt_);
}

bool ScriptRunner::writeJson(const std::string& file, const std::string& text, const ScriptCommand& c) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text << "\n")) return fail(c, "can't write " + file);
    return true;
}

bool ScriptRunner::screenshot(const std::string&) {
    error_ = "screenshots need the renderer, which this build does not have yet";
    return false;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case Kind::Frames:
                runFrames(static_cast<long>(c.numbers[0]));
                break;
            case Kind::Wait:
                runFrames(static_cast<long>(std::ceil(c.numbers[0] / dt_ - 1e-9)));
                break;
            case Kind::Pause:
                engine_.pause();
                break;
            case Kind::Resume:
                engine_.resume();
                break;
            case Kind::Clock:
                engine::Clock::addOffsetSeconds(c.numbers[0]);
                break;
            case Kind::Tree:
                if (!writeJson(c.text, engine::dumpTree(engine_.scene()).dump(2), c)) return false;
                break;
            case Kind::Quit:
                quit_ = true;
                return true;
            case Kind::Screenshot:
                if (!screenshot(c.text)) return fail(c, error_);
                break;
            case Kind::Dump:
            case Kind::TapNode:
            case Kind::TapWorld:
            case Kind::DragWorld:
            case Kind::Tap:
            case Kind::Drag:
            case Kind::Key:
                return fail(c, "this command needs input and rendering, which this build does not have yet");
        }
    }
    return true;
}

}  // namespace app
