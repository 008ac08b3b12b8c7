/*
 * Works out on demand whether each booster's window is open, how long it has left and how strong
 * the tool is, from the start dates in the saved options. The private helpers form one chain: the
 * option record is fetched, the time since a start is measured and compared with BASE_TIME, and
 * the counted tools then add a free counter to the bought level. A query can write to the record,
 * since future starts and expired counters are corrected while being read. Without an option
 * record the free part of every tool counts as off.
 */
#include "rules/ToolLogic.hpp"

#include <algorithm>
#include <cstdint>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"

namespace Tumblepaw {

namespace {

UserOptionData* options() {
    DatabaseManager* db = DatabaseManager::i();
    return db ? db->userOptionData.get() : nullptr;
}

const PermanentUserToolData* permanent() {
    DatabaseManager* db = DatabaseManager::i();
    return db ? db->userToolData.get() : nullptr;
}

// Seconds since a window started. A start in the future (the clock was set back) counts as
// starting now and is saved so, so no window lasts longer than its own length from now.
double elapsed(engine::DateTime& start) {
    double passed = Quillon::DateUtil::getPassedTime(start);
    if (passed >= 0) return passed;
    start = Quillon::DateUtil::getNow();
    return 0;
}

bool running(engine::DateTime& start) {
    // The end is exclusive: 179.9 seconds in is still running, 180 is over.
    return elapsed(start) < ToolLogic::BASE_TIME;
}

// base + the window's counter while it runs; an expired counter is cleared on the way. Sums in
// 64 bits so damaged counters can't overflow.
int64_t counted(int64_t base, int32_t UserOptionData::*counter, engine::DateTime UserOptionData::*start) {
    UserOptionData* o = options();
    if (!o) return base;
    if (running(o->*start)) return base + (o->*counter);
    o->*counter = 0;
    return base;
}

}  // namespace

bool ToolLogic::canHoldButton() {
    UserOptionData* o = options();
    return o && running(o->holdButtonFreeDate);
}

bool ToolLogic::canQuickMerge() {
    UserOptionData* o = options();
    return o && running(o->quickMergeFreeDate);
}

bool ToolLogic::canNoAds() {
    UserOptionData* o = options();
    return o && running(o->noAdsFreeDate);
}

bool ToolLogic::isDoubleMode() {
    UserOptionData* o = options();
    return o && running(o->lastDoubleDate);
}

float ToolLogic::getDoubleModeRest() {
    UserOptionData* o = options();
    if (!o) return 0.0f;
    // 45 seconds in gives (180 - 45) / 180 = 0.75; a window long over goes negative and is clamped
    // to 0.
    double rest = (BASE_TIME - elapsed(o->lastDoubleDate)) / BASE_TIME;
    return static_cast<float>(std::clamp(rest, 0.0, 1.0));
}

int ToolLogic::getSpawnLevel() {
    const PermanentUserToolData* p = permanent();
    int64_t s =
        counted(p ? p->spawnLevel : 0, &UserOptionData::spawnLevelFree, &UserOptionData::spawnLevelFreeDate);
    DatabaseManager* db = DatabaseManager::i();
    // Kept at 0 or above, because std::clamp needs an upper bound no lower than its lower one.
    // Bought 3 plus a running 2 at player level 4 makes 5, cut to 4.
    int64_t top = db && db->playerData ? std::max(db->playerData->level, 0) : 0;
    return static_cast<int>(std::clamp<int64_t>(s, 0, top));
}

int ToolLogic::getSpawnSpeed() {
    const PermanentUserToolData* p = permanent();
    // The base step is 1, so nothing bought and a running counter of 4 give 5. Widening before the
    // + 1 keeps that sum in 64 bits as well.
    int64_t s = counted(int64_t{p ? p->spawnSpeed : 0} + 1, &UserOptionData::spawnSpeedFree,
                        &UserOptionData::spawnSpeedFreeDate);
    return static_cast<int>(std::clamp<int64_t>(s, 1, 10));
}

int ToolLogic::getGiftRate() {
    const PermanentUserToolData* p = permanent();
    int64_t s = counted(int64_t{p ? p->gitfRate : 0} + 1, &UserOptionData::giftRateFree,
                        &UserOptionData::giftRateFreeDate);
    return static_cast<int>(std::clamp<int64_t>(s, 1, 10));
}

double ToolLogic::getWindowRest(DropType type) {
    UserOptionData* o = options();
    if (!o) return 0;
    engine::DateTime* start = nullptr;
    int32_t counter = 1;  // windows without a counter run on their date alone
    switch (type) {
        case DropType::HOLD:
            start = &o->holdButtonFreeDate;
            break;
        case DropType::NO_ADS:
            start = &o->noAdsFreeDate;
            break;
        case DropType::QUICK_MERGE:
            start = &o->quickMergeFreeDate;
            break;
        case DropType::DOUBLE_MODE:
            start = &o->lastDoubleDate;
            break;
        case DropType::SPANW_LEVEL:
            start = &o->spawnLevelFreeDate, counter = o->spawnLevelFree;
            break;
        case DropType::SPAWN_SPEED:
            start = &o->spawnSpeedFreeDate, counter = o->spawnSpeedFree;
            break;
        case DropType::GIFT_RATE:
            start = &o->giftRateFreeDate, counter = o->giftRateFree;
            break;
        default:
            return 0;
    }
    // A counted tool with no free counter has no window, whatever its date says. This read leaves
    // an expired counter in place.
    if (counter <= 0) return 0;
    return std::max(0.0, BASE_TIME - elapsed(*start));
}

}  // namespace Tumblepaw
