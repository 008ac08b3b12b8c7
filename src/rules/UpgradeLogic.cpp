#include "rules/UpgradeLogic.hpp"

#include <algorithm>
#include <cmath>

#include "core/DatabaseManager.hpp"

namespace Tumblepaw {

namespace {

struct Curve {
    double first;   // the price of level 1
    double growth;  // each level costs this much more than the last
    int max;
};

// Prices grow faster than a level's worth of income, so each upgrade waits for the run to
// catch up; the first ones come around level 10.
Curve curve(UpgradeLogic::Kind kind) {
    switch (kind) {
        case UpgradeLogic::Kind::DROP_LEVEL:
            return {250'000, 7, 14};
        case UpgradeLogic::Kind::DROP_SPEED:
            return {500'000, 12, 9};
        case UpgradeLogic::Kind::GIFT_RATE:
            return {400'000, 12, 9};
    }
    return {1, 1, 0};
}

int32_t* field(UpgradeLogic::Kind kind) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->userToolData) return nullptr;
    switch (kind) {
        case UpgradeLogic::Kind::DROP_LEVEL:
            return &db->userToolData->spawnLevel;
        case UpgradeLogic::Kind::DROP_SPEED:
            return &db->userToolData->spawnSpeed;
        case UpgradeLogic::Kind::GIFT_RATE:
            return &db->userToolData->gitfRate;
    }
    return nullptr;
}

}  // namespace

int UpgradeLogic::level(Kind kind) {
    const int32_t* f = field(kind);
    return f ? std::clamp(*f, 0, maxLevel(kind)) : 0;
}

int UpgradeLogic::maxLevel(Kind kind) {
    return curve(kind).max;
}

double UpgradeLogic::priceAt(Kind kind, int fromLevel) {
    const Curve c = curve(kind);
    if (fromLevel < 0 || fromLevel >= c.max) return 0;
    return c.first * std::pow(c.growth, fromLevel);
}

double UpgradeLogic::price(Kind kind) {
    return priceAt(kind, level(kind));
}

bool UpgradeLogic::canBuy(Kind kind) {
    DatabaseManager* db = DatabaseManager::i();
    const double p = price(kind);
    return db && db->playerData && field(kind) && p > 0 && db->playerData->gold >= p;
}

bool UpgradeLogic::buy(Kind kind) {
    if (!canBuy(kind)) return false;
    DatabaseManager* db = DatabaseManager::i();
    db->playerData->gold -= price(kind);
    *field(kind) = level(kind) + 1;
    db->save();  // gold spent on something that outlives the run is kept at once
    return true;
}

}  // namespace Tumblepaw
