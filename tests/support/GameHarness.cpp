/*
 * Ties an engine to a fixed global clock, so that game time and device time move together frame by
 * frame.
 */
#include "support/GameHarness.hpp"

#include <cmath>

#include "platform/store/DataDir.hpp"

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    engine::Clock::reset();
    engine::Clock::setFixed(options_.clock);
    engine::EngineOptions eo;
    eo.headless = true;
    eo.width = options_.width;
    eo.height = options_.height;
    eo.scene = options_.scene;
    eo.seed = options_.seed;
    eo.language = options_.language;
    eo.dataDir = options_.dataDir;
    engine_ = std::make_unique<engine::Engine>(eo);
}

GameHarness::~GameHarness() {
    // The engine goes first, so its shutdown still sees the fake clock.
    engine_.reset();
    engine::Clock::reset();
}

bool GameHarness::start() {
    if (!options_.dataDir.empty() && !engine::ensureDataDir(options_.dataDir, &error_)) return false;
    return engine_->start(&error_);
}

void GameHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame, which therefore sees the time at its end.
        engine::Clock::addOffsetSeconds(dt);
        engine_->frame(dt);
    }
}

void GameHarness::advance(double seconds, float dt) {
    // Rounds up to whole frames; the tiny subtraction stops rounding noise from adding an extra
    // one.
    step(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt);
}
