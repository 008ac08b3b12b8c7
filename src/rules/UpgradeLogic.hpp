#pragma once
#include <array>

namespace Tumblepaw {

// The permanent upgrades bought with gold: they raise the levels of PermanentUserToolData, which
// survive a restart and add to the tools' strength.
class UpgradeLogic {
public:
    enum class Kind { DROP_LEVEL, DROP_SPEED, GIFT_RATE };
    static constexpr std::array<Kind, 3> KINDS{Kind::DROP_LEVEL, Kind::DROP_SPEED, Kind::GIFT_RATE};

    // The level bought so far (0 without a record or for a damaged negative one).
    static int level(Kind kind);
    // The highest level there is. Drop speed and gift rate reach the tools' own ceiling of 10.
    static int maxLevel(Kind kind);
    // The price of the next level; 0 at the top.
    static double price(Kind kind);
    static double priceAt(Kind kind, int fromLevel);
    static bool canBuy(Kind kind);
    // Takes the price and raises the level; false (changing nothing) when it can't.
    static bool buy(Kind kind);
};

}  // namespace Tumblepaw
