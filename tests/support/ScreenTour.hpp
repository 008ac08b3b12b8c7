#pragma once
#include <functional>
#include <memory>
#include <string>

#include "support/GameHarness.hpp"

// Opens every screen of a level-10 game the way the player reaches it, a group of screens per
// fresh game, and calls `look` with each one open.
class ScreenTour {
public:
    struct Options {
        std::string language = "en";
        int width = 540;
        int height = 960;
        float textScale = 1;
    };
    using Look = std::function<void(GameHarness& game, const std::string& screen)>;

    static void run(const Options& options, const Look& look);
};
