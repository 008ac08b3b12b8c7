#include "core/DateUtil.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quillon {

namespace {
// 9999 hours 59 minutes: the widest duration the four-digit hour field shows.
constexpr int64_t kMaxShownSeconds = 35'999'940;

// The integer part of t, saturated to [lo, hi]; NaN gives 0.
int64_t truncatedClamp(double t, int64_t lo, int64_t hi) {
    if (std::isnan(t)) return 0;
    double whole = std::trunc(t);
    if (whole <= static_cast<double>(lo)) return lo;
    if (whole >= static_cast<double>(hi)) return hi;
    return static_cast<int64_t>(whole);
}
}  // namespace

engine::DateTime DateUtil::getNow() {
    return engine::Clock::now();
}

double DateUtil::getPassedTime(engine::DateTime from) {
    return getPassedTime(from, getNow());
}

double DateUtil::getPassedTime(engine::DateTime from, engine::DateTime to) {
    return to.secondsSince(from);
}

int64_t DateUtil::getDay(engine::DateTime d) {
    return d.ticks / (engine::DateTime::kTicksPerSecond * 86400);
}

int DateUtil::toMinites(double t) {
    constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<int>::min()) * 60;
    constexpr int64_t hi = static_cast<int64_t>(std::numeric_limits<int>::max()) * 60;
    return static_cast<int>(truncatedClamp(t, lo, hi) / 60);
}

std::string DateUtil::toStr(double t) {
    // Play time never runs backwards; a negative value reads as no time at all.
    int64_t s = truncatedClamp(t, 0, kMaxShownSeconds);
    return fmt::format("{:02d}h {:02d}m", s / 3600, (s / 60) % 60);
}

}  // namespace Quillon
