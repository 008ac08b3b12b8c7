#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace perf {

// How much to measure. The defaults are the figures' own; quick() only proves the path runs.
struct Budget {
    int updateFrames = 1200;     // timed update-only frames on the full board
    int renderFrames = 120;      // timed renders
    int saves = 500;             // timed saves
    int starts = 5;              // timed scene starts
    double runSeconds = 600;     // game time of the scripted run (memory, speed)
    int scaleFrames = 600;       // timed frames per board size
    int scales[3] = {1, 4, 16};  // board copies for the growth figures
    std::string language = "en";

    static Budget quick();
};

// The figures; times are medians of single frames, saves or starts.
struct Figures {
    int items = 0;                  // on the full board
    double updateUs = 0;            // one frame without drawing
    double renderMs = 0;            // one software-rendered frame at 540 x 960
    double saveMs = 0;              // DatabaseManager save + the store's commit
    double startMs = 0;             // scene start to the first drawn frame
    double peakRssMb = 0;           // peak resident memory, after the scripted run
    double allocsPerIdleFrame = 0;  // operator new calls in a frame where nothing changes
    double allocsPerFrameMean = 0;  // the same, averaged over every frame (saves included)
    bool allocsCounted = false;     // false in builds without the counting hook
    double realtimeFactor = 0;      // game seconds per wall second, headless, not drawn
    std::map<int, int> itemsByScale;
    std::map<int, double> updateUsByScale;
    std::map<int, double> renderMsByScale;
    std::string machine;
};

class GameBoard;

// Play on a started board for `seconds` of game time: the screens open and close, the board is
// sorted and shuffled, a picture is drawn every second. Returns the wall seconds spent in
// updates (the real-time factor is seconds / that).
double scriptedRun(GameBoard& board, double seconds);

// Runs every measurement on its own temporary boards; false with a message when a board
// can't start.
bool measure(const Budget& budget, Figures& out, std::string* error);

nlohmann::json toJson(const Figures& f);
// Lines for a person, with the targets next to the figures.
std::string toText(const Figures& f);

}  // namespace perf
