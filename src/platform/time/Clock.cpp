#include "platform/time/Clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
// Adds in integers: a double can't hold today's tick count to the tick (it is ~6e17).
int64_t clampedSum(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? DateTime::kMaxTicks : 0;
    return std::clamp<int64_t>(sum, 0, DateTime::kMaxTicks);
}
}  // namespace

int64_t DateTime::ticksFromSeconds(double s) {
    double t = s * static_cast<double>(kTicksPerSecond);
    if (std::isnan(t)) return 0;
    if (t >= static_cast<double>(kMaxTicks)) return kMaxTicks;
    if (t <= -static_cast<double>(kMaxTicks)) return -kMaxTicks;
    return std::llround(t);
}

DateTime DateTime::addSeconds(double s) const {
    // Saturate instead of overflowing: hostile clocks must not wrap dates around.
    return {clampedSum(ticks, ticksFromSeconds(s)), kind};
}

double DateTime::secondsSince(DateTime earlier) const {
    int64_t diff;
    // Dates read from a damaged record can be anything; fall back to doubles rather than overflow.
    if (__builtin_sub_overflow(ticks, earlier.ticks, &diff))
        return (static_cast<double>(ticks) - static_cast<double>(earlier.ticks)) /
               static_cast<double>(kTicksPerSecond);
    return static_cast<double>(diff) / static_cast<double>(kTicksPerSecond);
}

void Clock::addOffsetSeconds(double s) {
    int64_t sum;
    if (__builtin_add_overflow(offsetTicks_, DateTime::ticksFromSeconds(s), &sum))
        sum = s > 0 ? DateTime::kMaxTicks : -DateTime::kMaxTicks;
    offsetTicks_ = std::clamp<int64_t>(sum, -DateTime::kMaxTicks, DateTime::kMaxTicks);
}

DateTime Clock::systemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t unix100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    int64_t gmtOffset = static_cast<int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
    return {DateTime::kUnixEpochTicks + unix100ns + gmtOffset, DateTime::Kind::Local};
}

DateTime Clock::now() {
    int64_t base = fixed_ ? fixedTicks_ : systemNow().ticks;
    return {clampedSum(base, offsetTicks_), DateTime::Kind::Local};
}

}  // namespace engine
