#pragma once
#include <string>
#include <vector>

namespace Tumblepaw {

// Three quests a local day, picked by the date, each paid in minutes of income. They start again
// at local midnight; one reached and not yet claimed by then is paid as the day turns.
class QuestLogic {
public:
    enum class Kind { MERGE, OPEN_BASKETS, BUY, MINI_GAME, TAP };
    static constexpr int COUNT = 3;
    static constexpr double REWARD_MINUTES = 2;
    static constexpr const char* KEY = "DAILY_QUESTS";

    struct Quest {
        Kind kind = Kind::MERGE;
        int target = 1;
        int progress = 0;
        bool claimed = false;
    };

    // Today's quests (made afresh when the day has changed).
    static std::vector<Quest> today();
    static void addProgress(Kind kind, int count = 1);
    static bool isReached(const Quest& q) { return !q.claimed && q.progress >= q.target; }
    static bool hasClaimable();
    // Pays quest `index` of today once its target is reached; false otherwise.
    static bool claim(int index);
    static double rewardGold();
    // What the row reads: the quest and its target.
    static std::string text(const Quest& q);
    static int targetOf(Kind kind);

private:
    struct Day {
        long long day = -1;
        std::vector<Quest> quests;
    };
    static Day load();
    static void save(const Day& d);
    static Day fresh(long long day);
};

}  // namespace Tumblepaw
