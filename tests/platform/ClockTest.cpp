/*
 * Tests DateTime, which counts time in ticks of 100 ns, and the Clock that can be fixed, shifted
 * and reset. Expected ticks come from the standard calendar types, so they don't repeat the
 * arithmetic under test. The fixed time and the offset are shared by the whole process, which is
 * why the fixture resets the clock after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/time/Clock.hpp"

using namespace engine;
using namespace std::chrono;

namespace {

// Ticks of a calendar date at midnight, counted independently of the clock code.
int64_t ticksOf(year_month_day d) {
    // Tick 0 is midnight on 1 January of year 1, so whole days since then give the tick count.
    auto days = (sys_days{d} - sys_days{year{1} / January / 1}).count();
    return static_cast<int64_t>(days) * 86400 * DateTime::kTicksPerSecond;
}

// Runs with a fixed local time zone (POSIX form, so no zone database is needed).
class LocalZone {
  public:
    explicit LocalZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read the new TZ at once.
        tzset();
    }
    ~LocalZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all, which is different from set to empty text; the destructor
    // unsets it in that case.
    std::optional<std::string> old_;
};

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override { Clock::reset(); }
};

TEST_F(ClockTest, KnownDatesHaveTheirTicks) {
    EXPECT_EQ(ticksOf(year{1970} / January / 1), DateTime::kUnixEpochTicks);
    // A leap day, so a miscounted February would show here.
    EXPECT_EQ(ticksOf(year{2024} / February / 29), 638'447'616'000'000'000);
    // Midnight of the last day plus one day less one tick is the last moment of year 9999.
    EXPECT_EQ(ticksOf(year{9999} / December / 31) + 86400 * DateTime::kTicksPerSecond - 1,
              DateTime::kMaxTicks);
}

TEST_F(ClockTest, SystemNowIsLocalWallClockTime) {
    struct Case {
        const char* tz;
        int offsetHours;
    };
    // POSIX zones count the hours to add to reach UTC, so their sign is reversed: JST-9 is nine
    // hours ahead of UTC and EST+5 is five behind.
    for (const Case& c : {Case{"UTC0", 0}, Case{"JST-9", 9}, Case{"EST+5", -5}}) {
        SCOPED_TRACE(c.tz);
        LocalZone zone(c.tz);
        // Reading the system clock before and after the call gives exact bounds without a guessed
        // tolerance. Dividing nanoseconds by 100 gives ticks.
        int64_t before = DateTime::kUnixEpochTicks +
                         duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
        DateTime now = Clock::systemNow();
        int64_t after = DateTime::kUnixEpochTicks +
                        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
        int64_t offset = int64_t{c.offsetHours} * 3600 * DateTime::kTicksPerSecond;
        EXPECT_GE(now.ticks, before + offset);
        EXPECT_LE(now.ticks, after + offset);
        EXPECT_EQ(now.kind, DateTime::Kind::Local);
    }
}

TEST_F(ClockTest, SecondsSinceKeepsEveryTick) {
    DateTime a{ticksOf(year{2025} / March / 1) + 1};
    DateTime b = a;
    // 3600 s are 36,000,000,000 ticks, and the 3 extra ticks are the 300 ns.
    b.ticks += 36'000'000'003;  // one hour and 300 ns later
    // The ticks must be subtracted as integers. Near 6.4e17 neighbouring doubles are 128 apart, so
    // converting each date first would lose the 3 ticks.
    EXPECT_DOUBLE_EQ(b.secondsSince(a), 3600.0000003);
    EXPECT_DOUBLE_EQ(a.secondsSince(b), -3600.0000003);
    // Hostile ticks from a damaged record must not overflow.
    DateTime lo{std::numeric_limits<int64_t>::min()}, hi{std::numeric_limits<int64_t>::max()};
    // The true difference doesn't fit in 64 bits, yet the result must keep its sign and stay
    // finite.
    EXPECT_GT(hi.secondsSince(lo), 0.0);
    EXPECT_TRUE(std::isfinite(hi.secondsSince(lo)));
}

TEST_F(ClockTest, AddSecondsIsExactAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const int64_t t = ticksOf(year{2025} / June / 15) + 7;  // odd ticks that a double can't hold
    struct Case {
        int64_t from;
        double seconds;
        int64_t expected;
    };
    // Results stay between 0 and kMaxTicks: -1e12 s is over 31,000 years back, before year 1, and
    // gives 0. NaN leaves the date as it was.
    const Case cases[] = {
        {t, 0.0, t},
        {t, 1.5, t + 15'000'000},
        {t, -86400.0, t - 864'000'000'000},
        {t, 1e300, DateTime::kMaxTicks},
        {t, inf, DateTime::kMaxTicks},
        {t, -inf, 0},
        {t, -1e12, 0},
        {DateTime::kMaxTicks, 1.0, DateTime::kMaxTicks},
        {t, std::nan(""), t},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Utc is given explicitly to show that adding seconds keeps the kind.
        DateTime d = DateTime{c.from, DateTime::Kind::Utc}.addSeconds(c.seconds);
        EXPECT_EQ(d.ticks, c.expected);
        EXPECT_EQ(d.kind, DateTime::Kind::Utc);
    }
}

TEST_F(ClockTest, FixedClockWithOffsets) {
    const DateTime start{ticksOf(year{2025} / January / 10)};
    Clock::setFixed(start);
    EXPECT_EQ(Clock::now(), start);
    // Added offsets sum up, 90 - 30 = 60, while setOffsetSeconds further down replaces the whole
    // sum.
    Clock::addOffsetSeconds(90);
    Clock::addOffsetSeconds(-30);
    EXPECT_DOUBLE_EQ(Clock::offsetSeconds(), 60.0);
    EXPECT_DOUBLE_EQ(Clock::now().secondsSince(start), 60.0);
    Clock::setOffsetSeconds(-86400);
    EXPECT_DOUBLE_EQ(Clock::now().secondsSince(start), -86400.0);

    // Absurd offsets from a script clamp the date instead of wrapping it.
    Clock::setOffsetSeconds(1e30);
    Clock::addOffsetSeconds(1e30);
    EXPECT_EQ(Clock::now().ticks, DateTime::kMaxTicks);
    Clock::setOffsetSeconds(-1e30);
    EXPECT_EQ(Clock::now().ticks, 0);

    Clock::reset();  // back to the system time, no offset
    EXPECT_DOUBLE_EQ(Clock::offsetSeconds(), 0.0);
    // The two times are read one after the other, so a few seconds are allowed for a slow machine.
    EXPECT_LT(std::abs(Clock::now().secondsSince(Clock::systemNow())), 5.0);
}

}  // namespace
