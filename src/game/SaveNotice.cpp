/*
 * Turns the store's condition into dialogs in two steps. The start step only notes which notice is
 * due and how much was recovered. The frame step shows that notice on the first frame that finds a
 * DialogManager, and also times failing saves to warn about them once.
 */
#include "game/SaveNotice.hpp"

#include <string>

#include "core/DatabaseManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "ui/DialogManager.hpp"

namespace Tumblepaw::GameModule {

void SaveNotice::atStart() {
    const engine::PreferenceStore& store = engine::PreferenceStore::instance();
    // There is one pending slot, and stopped writing takes it first: a store that was also
    // salvaged is then not reported as repaired.
    if (store.writingStopped()) {
        pending_ = Pending::Newer;
    } else if (store.salvage().happened) {
        pending_ = Pending::Recovered;
        records_ = static_cast<int>(DatabaseManager::members().size());
        recovered_ = 0;
        // Each record key present in the store adds one, so 5 of 8 keys found gives "5 of 8" in
        // the message.
        for (const auto& m : DatabaseManager::members())
            recovered_ += store.hasKey(DatabaseManager::key(m.suffix));
    }
}

void SaveNotice::update(float dt) {
    const engine::PreferenceStore& store = engine::PreferenceStore::instance();
    // A store in memory by choice saves nothing and promised nothing.
    const bool failing = !store.filePath().empty() && !store.saving() && !store.writingStopped();
    // One good frame restarts the count, so two outages of 2 seconds don't add up to the 3 that
    // trigger the warning. It runs before the return below, so time without a DialogManager counts
    // too.
    failingFor_ = failing ? failingFor_ + dt : 0;
    if (!UIModule::DialogManager::i()) return;
    if (pending_ == Pending::Newer) {
        UIModule::DialogManager::showDialog(
            StringWrapper::get("Saving is off", "SAVE_NEWER_TITLE"),
            StringWrapper::get("This save is from a newer version. You can play, but nothing is saved until "
                               "you update.",
                               "SAVE_NEWER_MESSAGE"));
    } else if (pending_ == Pending::Recovered) {
        UIModule::DialogManager::showDialog(
            StringWrapper::get("Save repaired", "SAVE_RECOVERED_TITLE"),
            StringWrapper::get("The save file was damaged. [p1] of its [p2] parts were recovered.",
                               "SAVE_RECOVERED_MESSAGE",
                               {std::to_string(recovered_), std::to_string(records_)}));
    }
    // Cleared only once a DialogManager was there, so the notice waits for one and then shows a
    // single time.
    pending_ = Pending::None;
    if (toldFailing_ || failingFor_ < kFailingSeconds) return;
    toldFailing_ = true;
    engine::log::warning("told the player that progress is not being saved to {}", store.filePath());
    UIModule::DialogManager::showDialog(
        StringWrapper::get("Not saving", "SAVE_FAILING_TITLE"),
        StringWrapper::get("Your progress can't be saved right now. Free some disk space or check the game's "
                           "data folder.",
                           "SAVE_FAILING_MESSAGE"));
}

}  // namespace Tumblepaw::GameModule
