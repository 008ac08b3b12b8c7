/*
 * Turns seconds of absence into gold and into a localized duration; the gold counts only the
 * seconds paidSeconds allows, while the text shows the whole absence.
 */
#include "rules/AwayLogic.hpp"

#include <algorithm>
#include <cmath>

#include "master/StringMasterManager.hpp"

namespace Tumblepaw {

double AwayLogic::paidSeconds(double awaySeconds) {
    if (!(awaySeconds >= FLOOR_SECONDS)) return 0;  // NaN too
    return std::min(awaySeconds, CAP_SECONDS);
}

double AwayLogic::gold(double awaySeconds, double incomePerSecond) {
    if (!(incomePerSecond > 0) || !std::isfinite(incomePerSecond)) return 0;
    // Ten hours at 5 gold per second: capped to 28800 s, so 28800 x 5 x 0.1 = 14400.
    return paidSeconds(awaySeconds) * incomePerSecond * SHARE;
}

std::string AwayLogic::awayText(double awaySeconds) {
    // Rounding to minutes before splitting makes 3599 s read as 1 h 0 min, not 60 min.
    const long minutes = std::isfinite(awaySeconds) ? std::lround(std::max(awaySeconds, 0.0) / 60) : 0;
    if (minutes < 60) return StringMasterManager::get("RESUME_AWAY_M", {std::to_string(minutes)});
    return StringMasterManager::get("RESUME_AWAY_HM",
                                    {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

}  // namespace Tumblepaw
