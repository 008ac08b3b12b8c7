#include "rules/UserLogic.hpp"

#include <cstdint>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"

namespace Tumblepaw {

int UserLogic::getRetensionDays() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->userConfigData) return 0;
    double s = Quillon::DateUtil::getPassedTime(db->userConfigData->registDate);
    if (!(s >= 0.0)) return 0;
    // Dates span at most 10^4 years: the seconds need 64 bits, the days fit an int.
    return static_cast<int>(static_cast<int64_t>(s) / 86400);
}

}  // namespace Tumblepaw
