#include "sim/Strategy.hpp"

#include <array>

namespace sim {

namespace {
// idle: looks in once a minute, never shops, taps or watches.
// casual: looks every few seconds, shops now and then, taps a little, one double video when
// the window has run out for a while, and claims the daily gift and the missions.
// greedy: plays constantly, shops often, taps fast and watches every video offered.
// sessions: the casual player three times a day for five minutes, eight hours apart, who also
// plays the mini-games, buys upgrades and restarts at the top.
Strategy sessions() {
    Strategy s{"sessions", 4, 30, 0.5, true, false, 1, 600, true};
    s.sessionsPerDay = 3;
    s.sessionSeconds = 300;
    s.playsMiniGames = true;
    s.buysUpgrades = true;
    s.restartsAtTop = true;
    return s;
}

const std::array<Strategy, 4>& all() {
    static const std::array<Strategy, 4> list{{
        {"idle", 60, 0, 0, false, false, 1, 0, false},
        {"casual", 4, 30, 0.5, true, false, 1, 600, true},
        {"greedy", 1.5, 10, 3, true, true, 1, 0, true},
        sessions(),
    }};
    return list;
}
}  // namespace

std::optional<Strategy> strategyByName(std::string_view name) {
    for (const Strategy& s : all())
        if (s.name == name) return s;
    return std::nullopt;
}

std::string strategyNames() {
    std::string out;
    for (const Strategy& s : all()) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

}  // namespace sim
