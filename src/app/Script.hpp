#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of a headless script, already checked for its shape.
struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        TapNode,
        TapWorld,
        DragWorld,
        Tap,
        Drag,
        Key,
        Pad,
        PadAxis,
        Pause,
        Resume,
        Minimise,
        Restore,
        Clock,
        Screenshot,
        Dump,
        Tree,
        Quit
    };
    Kind kind;
    int line = 0;
    std::vector<double> numbers;  // coordinates, seconds, counts
    std::string text;             // a node path, a key, pad button or axis name, or a file
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "LINE: message"; empty when the script is well formed
    int errorLine = 0;
};

// Parses the whole script before anything runs, so a bad line stops the run before it starts.
ScriptParse parseScript(const std::string& source);

// Every command word a script line may start with, in alphabetical order.
std::vector<std::string> scriptCommandNames();

}  // namespace app
