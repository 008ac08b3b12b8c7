#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Engine.hpp"
#include "platform/engine/FramePacer.hpp"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {
FramePacer::Clock::time_point at(std::chrono::microseconds t) {
    return FramePacer::Clock::time_point{} + t;
}
}  // namespace

// Deadlines keep to whole periods from the first, however long each frame took.
TEST(FramePacerTest, DeadlinesStepByWholePeriodsWithoutDrift) {
    FramePacer p(50);  // 20 ms
    EXPECT_EQ(p.next(at(0us)), at(20'000us));
    EXPECT_EQ(p.next(at(23'000us)), at(40'000us));  // a slow frame: the next one is shorter
    EXPECT_EQ(p.next(at(41'000us)), at(60'000us));
    EXPECT_EQ(p.next(at(60'000us)), at(80'000us));
}

// A stall of more than a period is not made up for with a burst of frames.
TEST(FramePacerTest, AStallStartsAFreshSeries) {
    FramePacer p(50);
    p.next(at(0us));
    EXPECT_EQ(p.next(at(500'000us)), at(500'000us));
    EXPECT_EQ(p.next(at(505'000us)), at(520'000us));
}

TEST(FramePacerTest, UnknownRatesFallBackToSixtyHertz) {
    for (double hz : {0.0, -5.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
        FramePacer p(hz);
        EXPECT_EQ(p.rate(), 60) << hz;
    }
    FramePacer p(144);
    EXPECT_EQ(p.rate(), 144);
}

// The window draws at the display's rate while played, less without focus or input for a while.
TEST(FramePacerTest, TheRateFollowsTheDisplayFocusAndInput) {
    using engine::Engine;
    struct Case {
        int hz;
        bool focused;
        double idle;
        double want;
    } cases[] = {
        {144, true, 0.5, 144},  {0, true, 0.5, Engine::kFallbackRate},
        {144, false, 0.5, Engine::kUnfocusedRate}, {144, true, 10, Engine::kIdleRate},
        {144, true, 60, Engine::kLeftOpenRate},
        {144, false, 60, Engine::kUnfocusedRate},  {24, true, 10, 24},  // never above the display
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::paceFor(c.hz, c.focused, c.idle), c.want) << c.hz << " " << c.focused << " " << c.idle;
}
