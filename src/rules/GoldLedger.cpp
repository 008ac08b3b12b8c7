/*
 * Credits gold to the player and books the same amount under its source in one process-wide array,
 * which the totals read and reset clears without touching the player's gold.
 */
#include "rules/GoldLedger.hpp"

#include <cmath>

#include "core/PlayerData.hpp"

namespace Tumblepaw {

std::array<double, GoldLedger::SOURCE_COUNT>& GoldLedger::totals() {
    // The enum value is the index, so SOURCE_COUNT must cover the enumerators.
    static std::array<double, SOURCE_COUNT> t{};
    return t;
}

double GoldLedger::pay(PlayerData& player, double gold, Source source) {
    // Written as a negation so NaN fails too; a single NaN or infinity would stick in both running
    // sums.
    if (!(gold > 0) || !std::isfinite(gold)) return 0;
    player.gold += gold;
    totals()[static_cast<size_t>(source)] += gold;
    return gold;
}

double GoldLedger::total(Source source) {
    return totals()[static_cast<size_t>(source)];
}

double GoldLedger::total() {
    double sum = 0;
    for (double t : totals()) sum += t;
    return sum;
}

const char* GoldLedger::name(Source source) {
    switch (source) {
        case Source::PLAY:
            return "play";
        case Source::AWAY:
            return "away";
        case Source::MINI_GAME:
            return "mini-games";
        case Source::REWARD:
            return "gift and quests";
        case Source::TREASURE:
            return "treasure";
    }
    return "?";
}

void GoldLedger::reset() {
    totals().fill(0);
}

}  // namespace Tumblepaw
