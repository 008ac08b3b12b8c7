/*
 * Builds the dialogs shown before the game is restarted and works out the rebirth factors they
 * quote. ask(true) queues an invitation whose second button leads to ask(false), the full
 * question, and only a yes to that one calls DebugManager::reset(). Both factors start from the
 * best level of the run, read afresh from the database each time.
 */
#include "ui/RestartOffer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "core/DatabaseManager.hpp"
#include "game/DebugManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "rules/GoldLogic.hpp"
#include "services/GameUtil.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogManager.hpp"

namespace Tumblepaw::UIModule {

// Takes the highest of the player's level and the levels of the animals on the list. The cast
// gives null for items that aren't animals, so these are passed over. Without a database the
// result is 0.
int RestartOffer::bestLevel() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return 0;
    int best = db->playerData ? db->playerData->level : 0;
    for (const auto& item : db->boxItemDataList)
        if (const auto* animal = dynamic_cast<const AnimalData*>(item.get()))
            best = std::max(best, animal->level);
    return best;
}

float RestartOffer::bonusNow() {
    return GoldLogic::getRebirthBonus(bestLevel());
}

// Takes the rebirth count of the first record at the best level, or 0 if there is none, and adds
// the coming restart. A count of 2 gives 1 + 3 * REBIRTH_STEP. At REBIRTH_MAX_COUNT the clamp
// holds the count, so a further restart adds nothing.
float RestartOffer::bonusAfter() {
    DatabaseManager* db = DatabaseManager::i();
    int count = 0;
    if (db)
        for (const auto& p : db->userAnimalDataList)
            if (p && p->level == bestLevel()) {
                count = p->rebirthCount;
                break;
            }
    count = std::clamp(count + 1, 0, GoldLogic::REBIRTH_MAX_COUNT);
    return 1.0f + static_cast<float>(count) * GoldLogic::REBIRTH_STEP;
}

void RestartOffer::ask(bool reachedTop) {
    auto* dialogs = DialogManager::i();
    DatabaseManager* db = DatabaseManager::i();
    if (!dialogs || !db || !db->playerData) {
        engine::log::warning("no dialog to ask before a restart");
        return;
    }
    // {:g} drops trailing zeros and float noise: 2.0f reads "2" and 1.1f reads "1.1".
    auto factor = [](float f) { return fmt::format("{:g}", static_cast<double>(f)); };
    DialogManager::Param p = DialogManager::createParam();
    if (reachedTop) {
        // An invitation, not the question itself: its restart asks the full question next.
        p.title = StringMasterManager::get("TOP_TITLE");
        p.message = StringMasterManager::get("TOP_MESSAGE", {factor(bonusNow()), factor(bonusAfter())});
        p.buttons = {DialogCanvas::CANCEL, StringMasterManager::get("RESTART_CONFIRM")};
        // Index 1 is the second entry of the button list, the confirm button; any other answer
        // ends here.
        p.callback = [](const DialogManager::Response& r) {
            if (r.index != 1) return;
            // The invitation's own dialog closes after this answer; the question opens after it.
            if (GameUtil* util = GameUtil::Instance()) util->wait(0.1f, [] { ask(false); });
        };
        // It comes by itself after a celebration: it takes its turn like the other screens.
        DialogManager::enqueue(ScreenQueue::Slot::INVITATION, [p] {
            // The queue may open this later, so the lambda holds its own copy of the parameters
            // and looks the manager up again. The factors in the text are those from the moment of
            // asking.
            if (auto* live = DialogManager::i()) live->showDialog(p);
        });
        return;
    }
    p.title = StringMasterManager::get("RESTART_TITLE");
    p.message = StringMasterManager::get("RESTART_MESSAGE", {std::to_string(db->playerData->level),
                                                             GoldLogic::getGoldStr(db->playerData->gold),
                                                             factor(bonusNow()), factor(bonusAfter())});
    p.buttons = {DialogCanvas::CANCEL, StringMasterManager::get("RESTART_CONFIRM")};
    p.dangerButton = 1;
    p.callback = [](const DialogManager::Response& r) {
        if (r.index != 1) return;
        // The scene is looked up when the answer arrives, not when the question is built.
        engine::Scene* scene = engine::Scene::current();
        DebugManager* debug = scene ? scene->findObjectOfType<DebugManager>(true) : nullptr;
        if (debug)
            debug->reset();
        else
            engine::log::warning("no DebugManager to restart the game");
    };
    dialogs->showDialog(p);
}

}  // namespace Tumblepaw::UIModule
