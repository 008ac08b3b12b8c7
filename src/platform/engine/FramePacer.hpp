#pragma once
#include <chrono>

namespace engine {

// When the next frame of a window starts. Deadlines step by whole periods from the first one, so
// the rate doesn't drift with the time a frame takes; a loop that falls a period behind starts
// afresh from now instead of rushing frames to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double hz = 60) { setRate(hz); }
    // Unknown or silly rates fall back to 60 Hz.
    void setRate(double hz);
    double rate() const { return hz_; }
    // The start of the frame after the one that ends at `now`.
    Clock::time_point next(Clock::time_point now);
    // The next call starts a new series (after a pause, a change of rate).
    void restart() { started_ = false; }

private:
    double hz_ = 60;
    Clock::duration period_{};
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace engine
