/*
 * Plays parsed commands in order against a running engine, stepping it by a fixed time per frame.
 * run hands each command to input, which plays pointer, key and pad commands and passes the others
 * on to control. Injected events are followed by a frame so that the game gets to see them. A
 * failure leaves its message in error_ and stops the run. A stop signal also ends frame loops and
 * the run early, but counts as success, so the caller has to check for it.
 */
#include "app/ScriptRunner.hpp"

#include <algorithm>
#include <cmath>

#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "platform/engine/StopSignal.hpp"
#include "platform/engine/TreeDump.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/store/AtomicFile.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/UiLayout.hpp"

namespace app {

using Kind = ScriptCommand::Kind;

namespace {
// Reads the pair that starts at number i, on the plane z = 0; drag-world uses 0 and 2 for its two
// ends.
engine::Vec3 world(const ScriptCommand& c, size_t i) {
    return {static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1]), 0};
}
}  // namespace

// Returns false so that a bool method can report and leave in one statement; the methods that
// return an optional call it and then return nullopt.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    error_ = "line " + std::to_string(c.line) + ": " + message;
    return false;
}

// The signal is tested before each frame, so a long wait stops within one frame. Zero or a
// negative n runs nothing.
void ScriptRunner::runFrames(long n) {
    for (long i = 0; i < n && !engine::StopSignal::received(); ++i) engine_.frame(dt_);
}

bool ScriptRunner::writeJson(const std::string& file, const std::string& text, const ScriptCommand& c) {
    std::string error;
    if (!engine::AtomicFile::write(file, text + "\n", &error))
        return fail(c, "can't write " + file + ": " + error);
    return true;
}

// Also called from outside a script, so the message has no line number here; control adds one.
bool ScriptRunner::screenshot(const std::string& file) {
    return engine_.screenshot(file, &error_);
}

// Uses the main camera as it is at this moment, so the same world point can land elsewhere in the
// window once the camera has moved.
std::optional<engine::Vec2> ScriptRunner::worldToWindow(engine::Vec3 world, const ScriptCommand& c) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        fail(c, "the scene has no camera to aim at world points with");
        return std::nullopt;
    }
    return engine::Screen::toTopLeft(camera->worldToScreenPoint(world).xy());
}

// A node with a rect is aimed at its centre: a rect at 100, 200 of size 80 by 40 gives 140, 220.
// Any other node is taken as an object in the world and its position goes through the camera.
std::optional<engine::Vec2> ScriptRunner::nodeToWindow(const std::string& path, const ScriptCommand& c) {
    engine::SceneNode* node = engine_.scene().find(path);
    if (!node) {
        fail(c, "no node " + path);
        return std::nullopt;
    }
    if (!node->activeInHierarchy()) {
        fail(c, "node " + path + " is not active");
        return std::nullopt;
    }
    if (node->rect) {
        auto r = engine::UiLayout::screenRectTopLeft(*node);
        if (!r) {
            fail(c, "node " + path + " is not on a canvas");
            return std::nullopt;
        }
        return engine::Vec2{(*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2};
    }
    return worldToWindow(node->position(), c);
}

// Press and release fall in separate frames, so the game runs one frame with the button down. A
// tap takes two frames.
void ScriptRunner::tap(engine::Vec2 at) {
    engine::Input::injectMouseDown(at.x, at.y);
    engine_.frame(dt_);
    engine::Input::injectMouseUp(at.x, at.y);
    engine_.frame(dt_);
}

void ScriptRunner::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    engine::Input::injectMouseDown(from.x, from.y);
    engine_.frame(dt_);
    // Rounds up to whole frames: 0.6 s at 0.25 s per frame is 2.4, so 3 steps. The 1e-9 keeps a
    // quotient that rounding left just above a whole number from costing an extra frame. At least
    // one step runs, so a drag of zero seconds still moves.
    long steps = std::max(1L, static_cast<long>(std::ceil(seconds / dt_ - 1e-9)));
    for (long i = 1; i <= steps && !engine::StopSignal::received(); ++i) {
        // Reaches 1 on the last step, so the pointer is at the end point for a frame before the
        // release.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        engine::Input::injectMouseMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        engine_.frame(dt_);
    }
    // Sent even when a signal cut the loop short, so the button isn't left held down.
    engine::Input::injectMouseUp(to.x, to.y);
    engine_.frame(dt_);
}

bool ScriptRunner::input(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Tap:
            tap({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])});
            return true;
        case Kind::Drag:
            drag({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])},
                 {static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3])}, c.numbers[4]);
            return true;
        case Kind::TapNode: {
            auto at = nodeToWindow(c.text, c);
            if (!at) return false;
            tap(*at);
            return true;
        }
        case Kind::TapWorld: {
            auto at = worldToWindow(world(c, 0), c);
            if (!at) return false;
            tap(*at);
            return true;
        }
        case Kind::DragWorld: {
            auto from = worldToWindow(world(c, 0), c);
            // The second point is tried only if the first worked. Both are fixed before the drag
            // starts, so a camera that follows the drag doesn't shift its target.
            auto to = from ? worldToWindow(world(c, 2), c) : std::nullopt;
            if (!to) return false;
            drag(*from, *to, c.numbers[4]);
            return true;
        }
        case Kind::Key:
            if (!engine::Keyboard::injectKey(c.text)) return fail(c, "unknown key " + c.text);
            break;
        case Kind::Pad:
            if (!engine::Gamepad::injectButton(c.text)) return fail(c, "unknown pad button " + c.text);
            break;
        case Kind::PadAxis:
            // The stick stays where it was put until the next pad-axis line, as a thumb would.
            if (!engine::Gamepad::injectAxis(c.text, static_cast<float>(c.numbers[0])))
                return fail(c, "unknown pad axis " + c.text);
            break;
        default:
            return control(c);
    }
    // Shared by the key and pad commands, which break out of the switch; the cases that return
    // have stepped their own frames or need none.
    engine_.frame(dt_);
    return true;
}

bool ScriptRunner::control(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Frames:
            runFrames(static_cast<long>(c.numbers[0]));
            break;
        case Kind::Wait:
            // Rounded up as in drag: 1 s at 0.3 s per frame gives 4 frames, and a wait of 0 gives
            // none.
            runFrames(static_cast<long>(std::ceil(c.numbers[0] / dt_ - 1e-9)));
            break;
        case Kind::Pause:
            engine_.pause();
            break;
        case Kind::Resume:
            engine_.resume();
            break;
        case Kind::Minimise:
            engine_.minimise();
            break;
        case Kind::Restore:
            engine_.restore();
            break;
        case Kind::Clock:
            // The engine takes no step here; the game first runs under the shifted clock at the
            // next frame.
            engine::Clock::addOffsetSeconds(c.numbers[0]);
            break;
        case Kind::Tree:
            return writeJson(c.text, engine::dumpTree(engine_.scene()).dump(2), c);
        case Kind::Screenshot:
            // fail builds the new message before it assigns error_, so error_ can be passed in as
            // its own message.
            if (!screenshot(c.text)) return fail(c, error_);
            break;
        case Kind::Dump: {
            auto* db = Tumblepaw::DatabaseManager::i();
            if (!db) return fail(c, "dump needs the game's record set, which this scene does not have");
            return writeJson(c.text, Tumblepaw::SaveJson::dumpRecords(*db).dump(2), c);
        }
        default:
            // run handles quit itself, so this is reached by a kind that has no case in either
            // switch, such as a newly added one.
            return fail(c, "not a command this runner plays");
    }
    return true;
}

// True means no command failed, not that all were played: quit and a stop signal return it too.
// Quit only sets a flag here; shutting the engine down is left to the caller.
bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        if (engine::StopSignal::received()) return true;  // the caller ends the run
        if (c.kind == Kind::Quit) {
            quit_ = true;
            return true;
        }
        if (!input(c)) return false;
    }
    return true;
}

}  // namespace app
