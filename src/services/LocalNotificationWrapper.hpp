#pragma once
#include <cstdint>
#include <string>

#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// Turns the game's reminders into calls of the device's local-notification service.
class LocalNotificationWrapper {
public:
    struct Param {
        std::string title;
        std::string body;
        engine::DateTime fireDate;
    };

    // The id of the next scheduled notification; a clear starts again at 0.
    static inline int32_t _id = 0;

    static Param createParam() { return Param{}; }
    // Schedules `p` under the current id and moves to the next one.
    static void setLocalNotification(const Param& p);
    static void clearAllNotification();
    // `d`'s day at the next friendly hour: 12:00 before noon, 17:00 in the afternoon, else 21:00.
    static engine::DateTime toSafeDateTime(engine::DateTime d);
};

}  // namespace Tumblepaw
