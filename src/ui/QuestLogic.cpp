/*
 * Picks three daily quests from the day number, counts progress toward them and pays their gold.
 * The whole state is one string in the preference store, and no copy is kept in memory between
 * calls. today() is the gate: it turns the day over when the stored one differs, so the methods
 * that change or claim quests call it before load(). Counting and claiming then write the whole
 * day back with save().
 */
#include "ui/QuestLogic.hpp"

#include <algorithm>
#include <array>
#include <sstream>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "rules/RewardLogic.hpp"
#include "ui/RewardGranter.hpp"

namespace Tumblepaw {

namespace {
// The order decides each day's mix. load() also uses the size as the upper bound for a stored
// kind, so every Kind must be listed here. The store holds enum numbers, not positions in this
// list: MINI_GAME is stored as 3 but stands here at 4.
constexpr std::array<QuestLogic::Kind, 5> kKinds{QuestLogic::Kind::MERGE, QuestLogic::Kind::OPEN_BASKETS,
                                                 QuestLogic::Kind::BUY, QuestLogic::Kind::TAP,
                                                 QuestLogic::Kind::MINI_GAME};

long long todayNumber() {
    return Quillon::DateUtil::getDay(Quillon::DateUtil::getNow());
}
}  // namespace

// load() takes the target from here rather than from the store, so a changed number applies at
// once to quests already under way.
int QuestLogic::targetOf(Kind kind) {
    switch (kind) {
        case Kind::MERGE:
            return 30;
        case Kind::OPEN_BASKETS:
            return 8;
        case Kind::BUY:
            return 10;
        case Kind::MINI_GAME:
            return 1;
        case Kind::TAP:
            return 40;
    }
    return 1;
}

QuestLogic::Day QuestLogic::fresh(long long day) {
    // Three of the five kinds, a different mix each day.
    Day d;
    d.day = day;
    // Adding 5 before the second remainder keeps the start in 0 to 4 for negative days too: -3
    // gives 2.
    const size_t start = static_cast<size_t>(((day % 5) + 5) % 5);
    for (int i = 0; i < COUNT; ++i) {
        Quest q;
        // Steps of 2 through five kinds can't repeat within three picks. Day 7 starts at 2 and
        // takes positions 2, 4 and 1: BUY, MINI_GAME, OPEN_BASKETS.
        q.kind = kKinds[(start + static_cast<size_t>(i) * 2) % kKinds.size()];
        q.target = targetOf(q.kind);
        d.quests.push_back(q);
    }
    return d;
}

// "day;kind progress claimed;..." in the store, like the game's other small keys.
QuestLogic::Day QuestLogic::load() {
    const std::string text = engine::PreferenceStore::instance().getString(KEY);
    Day d;
    if (text.empty()) return d;
    std::istringstream in(text);
    std::string part;
    if (!std::getline(in, part, ';')) return d;
    try {
        d.day = std::stoll(part);
        while (std::getline(in, part, ';')) {
            std::istringstream q(part);
            int kind = 0, progress = 0, claimed = 0;
            // Throwing drops the whole day through the catch below, so one unreadable quest never
            // leaves a partial list.
            if (!(q >> kind >> progress >> claimed) || kind < 0 || kind >= static_cast<int>(kKinds.size()))
                throw std::invalid_argument(part);
            Quest quest;
            quest.kind = static_cast<Kind>(kind);
            quest.target = targetOf(quest.kind);
            quest.progress = std::max(progress, 0);
            quest.claimed = claimed != 0;
            d.quests.push_back(quest);
        }
    } catch (const std::exception&) {
        engine::log::warning("bad daily quests: {}", text);
        return Day{};
    }
    // The empty Day has day -1, which today() treats as nothing to pay and replaces with a fresh
    // set.
    if (d.quests.size() != static_cast<size_t>(COUNT)) return Day{};
    return d;
}

void QuestLogic::save(const Day& d) {
    std::string text = std::to_string(d.day);
    for (const Quest& q : d.quests)
        text += ";" + std::to_string(static_cast<int>(q.kind)) + " " + std::to_string(q.progress) + " " +
                (q.claimed ? "1" : "0");
    engine::PreferenceStore::instance().setString(KEY, text);
}

// The stored day may lie several days back; its reached quests are still paid, once, because
// save() then replaces it. A stored day later than now is replaced without payment.
std::vector<QuestLogic::Quest> QuestLogic::today() {
    const long long now = todayNumber();
    Day d = load();
    if (d.day == now) return d.quests;
    if (d.day >= 0 && d.day < now) {
        // Yesterday's reached quests are not lost with the day.
        for (const Quest& q : d.quests)
            if (isReached(q)) {
                UIModule::RewardGranter::grantGold(rewardGold());
                engine::log::info("daily quest reached yesterday paid as the day turned");
            }
    }
    // A clock set back starts the quests of that day too, without paying anything twice: claimed
    // quests of a later day are simply gone.
    Day next = fresh(now);
    save(next);
    return next.quests;
}

// The count stops at the target, so 28 of 30 plus 5 becomes 30. A full quest is left alone, and
// the store is written only when something changed.
void QuestLogic::addProgress(Kind kind, int count) {
    if (count <= 0) return;
    // Called for its effect: it turns the day if needed, so that load() below reads today's quests
    // along with the day number save() needs.
    today();
    Day d = load();
    bool changed = false;
    for (Quest& q : d.quests)
        if (q.kind == kind && q.progress < q.target) {
            q.progress = std::min(q.target, q.progress + count);
            changed = true;
        }
    if (changed) save(d);
}

bool QuestLogic::hasClaimable() {
    for (const Quest& q : today())
        if (isReached(q)) return true;
    return false;
}

double QuestLogic::rewardGold() {
    return RewardLogic::goldForMinutes(REWARD_MINUTES);
}

bool QuestLogic::claim(int index) {
    today();
    Day d = load();
    if (index < 0 || index >= static_cast<int>(d.quests.size()) ||
        !isReached(d.quests[static_cast<size_t>(index)]))
        return false;
    // The mark is stored before the gold is paid, so a second call finds isReached() false and
    // returns without paying.
    d.quests[static_cast<size_t>(index)].claimed = true;
    save(d);
    UIModule::RewardGranter::grantGold(rewardGold());
    // The quest mark lives in the preference store but the gold in the player's data, so the
    // database needs its own save.
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    return true;
}

std::string QuestLogic::text(const Quest& q) {
    const std::string n = std::to_string(q.target);
    switch (q.kind) {
        case Kind::MERGE:
            return StringMasterManager::get("QUEST_MERGE", n);
        case Kind::OPEN_BASKETS:
            return StringMasterManager::get("QUEST_BASKETS", n);
        case Kind::BUY:
            return StringMasterManager::get("QUEST_BUY", n);
        case Kind::MINI_GAME:
            return StringMasterManager::get("QUEST_MINI_GAME");
        case Kind::TAP:
            return StringMasterManager::get("QUEST_TAP", n);
    }
    return {};
}

}  // namespace Tumblepaw
