#pragma once
#include <string>

namespace Tumblepaw {

// What time away pays: a share of the board's income for the time the game wasn't running, up
// to a cap, from a floor on.
class AwayLogic {
public:
    // The share of the board's income an absence earns.
    static constexpr double SHARE = 0.1;
    // At most this long counts: a night, not a week.
    static constexpr double CAP_SECONDS = 8 * 3600.0;
    // Shorter absences (a restart, a quick look elsewhere) pay nothing.
    static constexpr double FLOOR_SECONDS = 300;
    // Two frames this far apart mean the game wasn't running between them (the machine slept or
    // the process was stopped): that time is an absence, never live play.
    static constexpr double GAP_SECONDS = 30;
    // Missed drops are placed for at most this long: the island fills long before.
    static constexpr double DROP_SECONDS = 3600;
    // A treasure chest pays this many minutes of income.
    static constexpr double TREASURE_MINUTES = 0.5;

    // Seconds of absence that count: 0 below the floor, at most the cap.
    static double paidSeconds(double awaySeconds);
    // Gold for an absence at this income per second.
    static double gold(double awaySeconds, double incomePerSecond);
    // "8 h 12 min" in the current language, for the seconds of an absence.
    static std::string awayText(double awaySeconds);
};

}  // namespace Tumblepaw
