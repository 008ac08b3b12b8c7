#pragma once
#include <array>
#include <cstddef>

namespace Tumblepaw {

struct PlayerData;

// Where the player's gold came from, for this run of the program only (never saved): the
// simulator weighs each reward against the others with it.
class GoldLedger {
public:
    enum class Source { PLAY, AWAY, MINI_GAME, REWARD, TREASURE };
    static constexpr size_t SOURCE_COUNT = 5;

    // Adds a finite, positive amount to the player's gold and to its source; anything else is
    // ignored. Returns what was added.
    static double pay(PlayerData& player, double gold, Source source);
    static double total(Source source);
    static double total();
    static const char* name(Source source);
    static void reset();

private:
    static std::array<double, SOURCE_COUNT>& totals();
};

}  // namespace Tumblepaw
