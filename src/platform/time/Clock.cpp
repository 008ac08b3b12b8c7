#include "platform/time/Clock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

DateTime DateTime::addSeconds(double s) const {
    double t = static_cast<double>(ticks) + s * static_cast<double>(kTicksPerSecond);
    // Saturate instead of overflowing: hostile clocks must not wrap dates around.
    if (!(t > 0)) return {0, kind};
    if (t >= static_cast<double>(kMaxTicks)) return {kMaxTicks, kind};
    return {static_cast<int64_t>(std::llround(t)), kind};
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
    int64_t t = base + offsetTicks_;
    if (t < 0) t = 0;
    if (t > DateTime::kMaxTicks) t = DateTime::kMaxTicks;
    return {t, DateTime::Kind::Local};
}

}  // namespace engine
