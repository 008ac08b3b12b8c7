/*
 * Turns a frame rate into successive deadlines for a loop to sleep until.
 */
#include "platform/engine/FramePacer.hpp"

#include <cmath>

namespace engine {

void FramePacer::setRate(double hz) {
    if (!std::isfinite(hz) || hz < 1 || hz > 1000) hz = 60;
    // An unchanged rate keeps the running series, so it can be set every frame.
    if (hz == hz_ && period_.count() > 0) return;
    hz_ = hz;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    started_ = false;
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        deadline_ = now + period_;
        return deadline_;
    }
    deadline_ += period_;
    // With a 20 ms period, deadline 100 stands at now = 115 but moves to 125 at now = 125.
    if (deadline_ + period_ < now) deadline_ = now;
    return deadline_;
}

}  // namespace engine
