#pragma once
#include <cstdint>

namespace engine {

// Frame time, real (not the game clock). Set by the engine loop once per frame.
class Time {
public:
    static constexpr float kMaxDelta = 1.0f / 3.0f;  // a stalled frame cannot jump the world

    static float deltaTime() { return delta_; }
    static double time() { return time_; }  // seconds since the engine started, at frame start
    static uint64_t frameCount() { return frames_; }

    // Called by the loop; the raw delta is capped.
    static void advance(float rawDelta) {
        delta_ = rawDelta < 0 ? 0 : (rawDelta > kMaxDelta ? kMaxDelta : rawDelta);
        time_ += delta_;
        ++frames_;
    }
    static void reset() {
        delta_ = 0;
        time_ = 0;
        frames_ = 0;
    }

private:
    static inline float delta_ = 0;
    static inline double time_ = 0;
    static inline uint64_t frames_ = 0;
};

}  // namespace engine
