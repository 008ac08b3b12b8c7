/*
 * Checks the time helpers at their edges: the duration text, the whole minutes and the seconds
 * between two dates. Odd input such as NaN, infinity or a damaged date must give a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/DateUtil.hpp"
#include "platform/time/Clock.hpp"

using Quillon::DateUtil;

TEST(DateUtilTest, DurationTextShowsHoursAndMinutesUpTo9999h59m) {
    struct Case {
        double t;
        const char* text;
    };
    // The cap is 9999 * 3600 + 59 * 60 = 35999940 seconds. A tenth less still shows 58 minutes, as
    // the text truncates.
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{0, "00h 00m"},
                          {59.9, "00h 00m"},
                          {3725, "01h 02m"},
                          {200000, "55h 33m"},
                          {35999939.9, "9999h 58m"},
                          {35999940, "9999h 59m"},
                          {1e12, "9999h 59m"},
                          {inf, "9999h 59m"},
                          {-5, "00h 00m"},
                          {std::nan(""), "00h 00m"}}) {
        EXPECT_EQ(DateUtil::toStr(c.t), c.text) << c.t;
    }
}

TEST(DateUtilTest, WholeMinutesTruncateTowardZero) {
    struct Case {
        double t;
        int minutes;
    };
    // Converting a double beyond the int range is undefined in C++, so huge values have to stop at
    // the int limits.
    for (const Case& c : {Case{0, 0},
                          {59.9, 0},
                          {60, 1},
                          {119.9, 1},
                          {3725, 62},
                          {-119.9, -1},
                          {std::nan(""), 0},
                          {1e300, std::numeric_limits<int>::max()},
                          {-1e300, std::numeric_limits<int>::min()}}) {
        EXPECT_EQ(DateUtil::toMinites(c.t), c.minutes) << c.t;
    }
}

TEST(DateUtilTest, PassedTimeIsTheTickDifferenceInSecondsWhateverTheKind) {
    using K = engine::DateTime::Kind;
    const engine::DateTime now{639'021'168'000'000'000, K::Local};
    // The fixed clock is shared by the whole process, hence the reset at the end.
    engine::Clock::setFixed(now);
    EXPECT_EQ(DateUtil::getNow(), now);
    // A tick is 100 nanoseconds, so 15,000,001 of them are 1.5000001 seconds. UTC and local ticks
    // are subtracted without conversion.
    EXPECT_EQ(DateUtil::getPassedTime({now.ticks - 15'000'001, K::Utc}), 1.5000001);
    EXPECT_EQ(DateUtil::getPassedTime({now.ticks + 10'000'000, K::Local}), -1.0);
    EXPECT_EQ(DateUtil::getPassedTime({0, K::Unspecified}, {1, K::Local}), 1e-7);
    // A damaged date far outside the calendar must not overflow.
    EXPECT_GT(DateUtil::getPassedTime({std::numeric_limits<int64_t>::min(), K::Local}), 0.0);
    engine::Clock::reset();
}
