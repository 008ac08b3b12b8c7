#pragma once
#include <memory>

#include "core/DailyGiftData.hpp"

namespace Tumblepaw {

// The seven-day gift calendar: one claim per local calendar day, the streak going on from one
// day to the next and starting again at day 1 after a day missed.
class DailyGiftLogic {
public:
    static constexpr int DAYS = 7;

    // One day's gift: minutes of income, gift baskets, and on the last day a double-income window.
    struct Reward {
        double minutes = 0;
        int baskets = 0;
        bool doubleMode = false;
    };
    static Reward getReward(int day);

    // The player's record, created with a fresh calendar for a save that has none.
    static std::shared_ptr<DailyGiftData> getData();
    // Today's gift is still to claim: never claimed, or last claimed on an earlier day. A clock
    // set back to or before the last claim's day gives nothing.
    static bool canClaim();
    // The streak day the next claim pays, 1 to 7: the day after the last one claimed yesterday,
    // else 1.
    static int getNextDay();
    // The last claim was more than a day before today, so the streak starts again.
    static bool isStreakBroken();
    // The gold that day's gift pays now.
    static double rewardGold(int day);
    // Enough free tiles for that day's baskets.
    static bool hasRoom(int day);

    // Pays today's gift once and saves. False when there is nothing to claim today, or when its
    // baskets find too few free tiles (nothing is paid then).
    static bool claim();
};

}  // namespace Tumblepaw
