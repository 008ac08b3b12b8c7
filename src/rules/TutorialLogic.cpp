#include "rules/TutorialLogic.hpp"

#include "core/DatabaseManager.hpp"

namespace Tumblepaw {

bool TutorialLogic::isTutor() {
    DatabaseManager* db = DatabaseManager::i();
    // No player record yet means a game that is only just starting.
    if (!db || !db->playerData) return true;
    return db->playerData->level < LEVEL;
}

}  // namespace Tumblepaw
