#pragma once
#include <cstdint>

namespace engine {

// A date: 100-ns ticks since 0001-01-01 00:00 plus a kind marker.
struct DateTime {
    enum class Kind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
    int64_t ticks = 0;
    Kind kind = Kind::Local;

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // Clamped to 0001-01-01 .. kMaxTicks; NaN seconds leave the date as it is.
    DateTime addSeconds(double s) const;
    // Seconds from `earlier` to this date.
    double secondsSince(DateTime earlier) const;
    // `s` seconds as ticks, saturated to +-kMaxTicks (NaN gives 0).
    static int64_t ticksFromSeconds(double s);
    bool operator==(const DateTime&) const = default;
};

// The device clock: local date-time now, plus an offset that tests and scripts move.
// A fixed clock (tests) ignores the system time altogether.
class Clock {
public:
    static DateTime now();
    // Offsets come from scripts and tests; any value is clamped to +-kMaxTicks.
    static void addOffsetSeconds(double s);
    static void setOffsetSeconds(double s) { offsetTicks_ = DateTime::ticksFromSeconds(s); }
    static double offsetSeconds() { return static_cast<double>(offsetTicks_) / DateTime::kTicksPerSecond; }
    static void setFixed(DateTime t) {
        fixed_ = true;
        fixedTicks_ = t.ticks;
    }
    static void useSystem() { fixed_ = false; }
    static void reset() {
        fixed_ = false;
        offsetTicks_ = 0;
    }
    // The system's local time, without offset.
    static DateTime systemNow();

private:
    static inline bool fixed_ = false;
    static inline int64_t fixedTicks_ = 0;
    static inline int64_t offsetTicks_ = 0;
};

}  // namespace engine
