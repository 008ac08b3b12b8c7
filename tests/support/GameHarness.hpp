#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/time/Clock.hpp"

// Boots a scene layout headless the way the game runs it: an in-memory store, a seeded random
// source and a fake device clock that moves only with the frames stepped here.
class GameHarness {
public:
    struct Options {
        std::string scene = "Scenes/Game";
        uint64_t seed = 1;
        // 2026-12-23 12:00 local.
        engine::DateTime clock{639'021'168'000'000'000, engine::DateTime::Kind::Local};
        int width = 540;
        int height = 960;
        std::string language = "en";
        std::string dataDir{};  // empty: the store lives in memory only
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();

    // Loads the scene; false (with the loader's message in error()) when it fails.
    bool start();
    const std::string& error() const { return error_; }

    // Frames of dt seconds of real time; the device clock moves with them.
    void step(int frames = 1, float dt = 1.0f / 60);
    // Steps frames until `seconds` have passed.
    void advance(double seconds, float dt = 1.0f / 60);

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::SceneNode* find(const std::string& path) { return scene().find(path); }

private:
    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::string error_;
};
