/*
 * Passes reminders to the device service with one fixed look and running ids, and moves dates to
 * friendly hours. The id counter is shared static state, so a clear belongs before a new set is
 * scheduled, not in the middle of one.
 */
#include "services/LocalNotificationWrapper.hpp"

#include <cstdint>

#include "platform/sdk/LocalNotifications.hpp"

namespace Tumblepaw {

namespace {
constexpr int64_t kTicksPerHour = 3600 * engine::DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
}  // namespace

void LocalNotificationWrapper::setLocalNotification(const Param& p) {
    engine::DateTime now = engine::Clock::now();
    // The service takes a delay from now; a date already past fires at once.
    double delay = p.fireDate.secondsSince(now);
    engine::LocalNotification n;
    n.id = _id;
    n.fireTime = now.addSeconds(delay < 0 ? 0 : delay);
    n.title = p.title;
    n.body = p.body;
    n.accentColor = {255, 68, 68, 255};
    n.sound = true;
    n.vibration = true;
    n.lights = true;
    n.largeIcon = "app_icon";
    n.customSound.clear();
    n.channel = "default";
    n.actions.clear();
    engine::LocalNotifications::schedule(n);
    // Wraps to 0 by hand, since signed overflow is undefined.
    _id = _id == INT32_MAX ? 0 : _id + 1;
}

void LocalNotificationWrapper::clearAllNotification() {
    _id = 0;
    engine::LocalNotifications::cancelAll();
}

engine::DateTime LocalNotificationWrapper::toSafeDateTime(engine::DateTime d) {
    int64_t ticks = d.ticks < 0 ? 0 : d.ticks;
    int64_t dayStart = ticks - ticks % kTicksPerDay;
    int64_t hour = (ticks - dayStart) / kTicksPerHour;
    // 10:30 gives 12:00 and 12:00 itself gives 17:00; 22:15 gives 21:00 of the same day, which
    // lies before `d`.
    int64_t safeHour = hour < 12 ? 12 : hour < 17 ? 17 : 21;
    return {dayStart + safeHour * kTicksPerHour, d.kind};
}

}  // namespace Tumblepaw
