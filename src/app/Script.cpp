/*
 * Turns script text into a list of checked commands, all or nothing. Each line loses its comment,
 * is split into words, and is looked up in one table that says which arguments the command takes;
 * its words then become a text and numbers that pass range and name checks. The first bad line
 * ends the parse with a message and an empty command list. The runner indexes the numbers without
 * looking at their count, so it depends on the checks made here.
 */
#include "app/Script.hpp"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace app {

namespace {
using Kind = ScriptCommand::Kind;

// The two argument fields give both the word count a line must have and the way its words are
// stored. Changing an entry means changing the code that indexes its numbers, here and in the
// runner.
struct Shape {
    Kind kind;
    int numbers;     // how many numbers follow
    bool takesText;  // one word (path, key, file) before the numbers
};

// Built on the first call and kept. The map sorts by key, which is what puts scriptCommandNames in
// alphabetical order.
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> s = {
        {"frames", {Kind::Frames, 1, false}},
        {"wait", {Kind::Wait, 1, false}},
        {"tap-node", {Kind::TapNode, 0, true}},
        {"tap-world", {Kind::TapWorld, 2, false}},
        {"drag-world", {Kind::DragWorld, 5, false}},
        {"tap", {Kind::Tap, 2, false}},
        {"drag", {Kind::Drag, 5, false}},
        {"key", {Kind::Key, 0, true}},
        {"pad", {Kind::Pad, 0, true}},
        {"pad-axis", {Kind::PadAxis, 1, true}},
        {"pause", {Kind::Pause, 0, false}},
        {"resume", {Kind::Resume, 0, false}},
        {"minimise", {Kind::Minimise, 0, false}},
        {"restore", {Kind::Restore, 0, false}},
        {"clock", {Kind::Clock, 1, false}},
        {"screenshot", {Kind::Screenshot, 0, true}},
        {"dump", {Kind::Dump, 0, true}},
        {"tree", {Kind::Tree, 0, true}},
        {"quit", {Kind::Quit, 0, false}},
    };
    return s;
}

// Far beyond any real run, and small enough that the frame counts and pixels they become fit
// their types (a wait of 1e12 s is 1e16 frames at the smallest --dt).
constexpr double kMaxFrames = 1e15;
constexpr double kMaxSeconds = 1e12;
constexpr double kMaxCoordinate = 1e6;

// The largest magnitude of number `i` of `count` on a line of that kind.
double limitOf(Kind kind, size_t i, size_t count) {
    switch (kind) {
        case Kind::Frames:
            return kMaxFrames;
        case Kind::Wait:
        case Kind::Clock:
            return kMaxSeconds;
        case Kind::Drag:
        case Kind::DragWorld:
            // For "drag 10 20 30 40 0.5" count is 5, so only i = 4 gets the limit in seconds.
            return i + 1 == count ? kMaxSeconds : kMaxCoordinate;  // the last is the duration
        case Kind::PadAxis:
            return 1;
        default:
            return kMaxCoordinate;
    }
}

// Keeps limits short in messages: 1e15 prints as 1e+15, where std::to_string would write out all
// the digits and six decimals.
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The whole word must be one finite number. from_chars refuses a leading plus, so it is skipped
// first; the p == e test rejects "3px", and isfinite rejects "inf" and "nan", which from_chars
// accepts.
bool parseNumber(const std::string& word, double& out) {
    const char* b = word.data();
    const char* e = b + word.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}
}  // namespace

ScriptParse parseScript(const std::string& source) {
    ScriptParse result;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    // No command is longer; a longer line is refused, and quoted in part.
    constexpr size_t kMaxLine = 4096, kQuoted = 80;
    // Reads raw and lineNo as they stand at the call, so it reports the line being parsed.
    // Clearing the commands keeps a caller from playing the good lines before a bad one.
    auto fail = [&](const std::string& msg) {
        const std::string quoted = raw.size() > kQuoted ? raw.substr(0, kQuoted) + "..." : raw;
        result.error = "line " + std::to_string(lineNo) + ": " + msg + " (\"" + quoted + "\")";
        result.errorLine = lineNo;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline splits on the newline only. Word splitting would skip the carriage return of a
        // Windows file anyway, but it would count towards the length and show up in the quoted
        // line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.size() > kMaxLine) return fail("longer than " + std::to_string(kMaxLine) + " characters");
        // A # cuts the line even inside a word, so a path or file name can't contain one. Without
        // a #, find gives npos and the whole line stays.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        // Blank and comment-only lines still count in lineNo, so messages match the line numbers
        // of an editor.
        if (w.empty()) continue;
        auto it = shapes().find(w[0]);
        if (it == shapes().end()) return fail("unknown command '" + w[0] + "'");
        const Shape& shape = it->second;
        // Counts the command word too: "pad-axis leftx 0.5" gives 1 + 1 + 1 = 3, and the message
        // below takes that one off again.
        size_t expected = 1 + (shape.takesText ? 1 : 0) + static_cast<size_t>(shape.numbers);
        if (w.size() != expected)
            return fail("'" + w[0] + "' takes " + std::to_string(expected - 1) + " argument(s)");
        ScriptCommand cmd{shape.kind, lineNo, {}, {}};
        size_t next = 1;
        if (shape.takesText) cmd.text = w[next++];
        for (; next < w.size(); ++next) {
            double v;
            if (!parseNumber(w[next], v)) return fail("'" + w[next] + "' is not a number");
            cmd.numbers.push_back(v);
        }
        if (cmd.kind == Kind::Frames && (cmd.numbers[0] < 0 || cmd.numbers[0] != std::floor(cmd.numbers[0])))
            return fail("frames takes a whole number of frames");
        for (size_t i = 0; i < cmd.numbers.size(); ++i) {
            // The numbers are the last words of the line, so the message finds the word as typed
            // by counting from the end: for "pad-axis leftx 2" it is w[3 - 1 + 0], the "2".
            double limit = limitOf(cmd.kind, i, cmd.numbers.size());
            if (std::fabs(cmd.numbers[i]) > limit)
                return fail("'" + w[w.size() - cmd.numbers.size() + i] + "' is out of range (at most " +
                            shortNumber(limit) + ")");
        }
        // The limit above looks at the magnitude only, so a negative duration gets this far. In
        // all three commands the duration is the last number.
        if ((cmd.kind == Kind::Wait || cmd.kind == Kind::Drag || cmd.kind == Kind::DragWorld) &&
            cmd.numbers.back() < 0)
            return fail("a duration can't be negative");
        if (cmd.kind == Kind::Pad &&
            SDL_GameControllerGetButtonFromString(cmd.text.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
            return fail(
                "unknown pad button '" + cmd.text +
                "' (a, b, x, y, back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, "
                "leftstick, rightstick)");
        if (cmd.kind == Kind::PadAxis &&
            SDL_GameControllerGetAxisFromString(cmd.text.c_str()) == SDL_CONTROLLER_AXIS_INVALID)
            return fail("unknown pad axis '" + cmd.text +
                        "' (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        // Looks at the typed word because the parsed number no longer shows a plus: "clock 3600"
        // is refused, "clock +3600" passes.
        if (cmd.kind == Kind::Clock && w[1][0] != '+' && w[1][0] != '-')
            return fail("clock takes a signed number of seconds, like +3600 or -86400");
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

std::vector<std::string> scriptCommandNames() {
    std::vector<std::string> names;
    for (const auto& entry : shapes()) names.push_back(entry.first);
    return names;
}

}  // namespace app
