#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"

namespace perf {

// The real game scene on the biggest board a player reaches: every tile of every map level
// open, an item on each (the buildings on their tiles, animals of every level elsewhere), the
// tutorial long done and, if asked, the shop open. `scale` above 1 stacks that many copies of
// the board's items on the same tiles, to show how a frame grows with the number of items.
// Plays headless on its own temporary data folder, which goes when the board does.
class GameBoard {
public:
    struct Options {
        int scale = 1;
        bool openScreen = true;
        uint64_t seed = 1;
        int width = 540;
        int height = 960;
        std::string language = "en";
    };

    GameBoard();
    explicit GameBoard(Options options);
    ~GameBoard();
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // Makes the data folder and writes the board's records into it; start() does it when it
    // wasn't done, so timing start() alone leaves it out. False with a message on failure.
    bool prepare(std::string* error = nullptr);
    // Starts the scene and plays its first frame (and opens the screen). False with a message
    // when the folder, the store or the scene fails.
    bool start(std::string* error = nullptr);
    // One headless frame of `dt` seconds: components, waits, tweens, the store's commit. No
    // drawing; the device clock moves with it.
    void update(float dt = 1.0f / 60);
    // Draws the scene with the software renderer (off-screen, at the board's size): the whole
    // frame, or only what changed since the last one, as a window draws.
    void render(bool onlyWhatChanged = false);
    // The once-a-second save with its commit; false when the store refused it.
    bool save();

    // Items on the board (tiles' contents) as built by the scene.
    int itemCount() const;
    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dir_; }

private:
    bool writeRecords(std::string* error);

    Options options_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace perf
