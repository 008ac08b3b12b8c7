#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/time/Clock.hpp"
#include "services/LocalNotificationWrapper.hpp"

namespace Tumblepaw {

// Decides the reminders the game leaves behind when the player goes away: one after ten minutes
// while the tutorial runs, one for the daily gift, then one each 1, 2, 7 and 30 days later at a
// friendly hour.
class PushManager : public engine::Component {
public:
    static constexpr double TUTORIAL_DELAY_SECONDS = 600;
    static constexpr int REMINDER_DAYS[] = {1, 2, 7, 30};
    // A reminder for today's gift comes no sooner than this after leaving.
    static constexpr double GIFT_REMINDER_MIN_DELAY = 600;
    // No two reminders come closer together than this.
    static constexpr double REMINDER_GAP_SECONDS = 3600;

    // Replaces the scheduled reminders with a fresh set; the app calls it after saving on pause.
    void setPushNotification();
    // Clears every reminder; the app calls it when it comes back to the foreground.
    void cancel();

    // The reminder text: what an hour away would earn for a player at the top level, else the
    // promise of a new dog.
    static std::string makeReminderBody();
    // The daily gift's reminder: at the next friendly hour today while today's gift waits,
    // else at tomorrow's first friendly hour, when the next one is ready.
    static bool makeGiftReminder(engine::DateTime now, LocalNotificationWrapper::Param& p);
};

}  // namespace Tumblepaw
