/*
 * Opens the game's dialog screens, keeping one node for each kind and building it from its
 * template when first needed. Plain messages and the gold alert show at once. The welcome-back,
 * treasure and new-level screens are handed to the queue as callbacks, which lateUpdate pumps, so
 * their nodes are looked up or built when their turn comes, not when they are requested. What time
 * away paid gathers in two members between the request and the opening.
 */
#include "ui/DialogManager.hpp"

#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "presentation/AudioService.hpp"
#include "presentation/TemplateFinder.hpp"
#include "services/GameUtil.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/GoldAlertCanvas.hpp"
#include "ui/ResumeBonusCanvas.hpp"

namespace Tumblepaw::UIModule {

// Returns the node held in the slot, or builds one under this manager's node and stores it there.
// A failure is logged and gives null, which every caller tests; the slot then stays empty, so the
// next call tries again.
engine::SceneNode* DialogManager::canvas(engine::Ref<engine::SceneNode>& slot,
                                         const std::string& templatePath) {
    if (engine::SceneNode* existing = slot.get()) return existing;
    auto tpl = TemplateFinder::getTemplate(templatePath);
    if (!tpl) {
        engine::log::error("no dialog template {}", templatePath);
        return nullptr;
    }
    std::string err;
    engine::SceneNode* made = engine::instantiate(*tpl, node(), &err);
    if (!made) engine::log::error("{}", err);
    slot = made;
    return made;
}

void DialogManager::showDialog(const Param& p) {
    if (auto* n = canvas(dialogCanvas, DIALOG_TEMPLATE))
        if (auto* c = n->getComponent<DialogCanvas>()) c->show(p);
}

void DialogManager::showDialog(const std::string& title, const std::string& message) {
    DialogManager* dialogs = i();
    if (!dialogs) {
        engine::log::warning("no dialog manager for: {} {}", title, message);
        return;
    }
    Param p = createParam();
    p.title = title;
    p.message = message;
    dialogs->showDialog(p);
}

void DialogManager::showDialogRewardError() {
    const std::string title = StringWrapper::get("Now Loading...", "LOAD_ERROR_TITLE");
    const std::string message = StringWrapper::get("Again later.", "LOAD_ERROR_MESSAGE");
    // Logged too: a missing video is the first thing to look for when a reward never came.
    engine::log::info("{}: {}", title, message);
    showDialog(title, message);
}

void DialogManager::lateUpdate() {
    queue.pump();
}

// With no manager there is no queue to wait in, so the slot is ignored and an empty function is
// skipped.
void DialogManager::enqueue(ScreenQueue::Slot slot, std::function<void()> open) {
    if (DialogManager* dialogs = i())
        dialogs->queue.request(slot, std::move(open));
    else if (open)
        open();
}

// Adds to the open screen if there is one, else to the totals, and requests a turn only when none
// is pending. Returns paying 100 for 60 s and 50 for 30 s before the screen opens give one screen
// with 150 and 90 s.
void DialogManager::showResumeBonus(double earn, double awaySeconds) {
    // Returns that come before their screen has closed are told as one: what all of them paid.
    if (ResumeBonusCanvas* open =
            resumeBonusCanvas ? resumeBonusCanvas->getComponent<ResumeBonusCanvas>() : nullptr;
        open && resumeBonusCanvas->activeSelf()) {
        open->init(open->earn + earn, GoldLedger::Source::AWAY);
        open->awaySeconds += awaySeconds;
        open->show();
        return;
    }
    // Read before the additions: totals above zero mean a callback is already waiting, and it will
    // pick up this return too.
    const bool asked = awayEarn_ > 0 || awaySeconds_ > 0;
    awayEarn_ += earn;
    awaySeconds_ += awaySeconds;
    if (asked) return;
    queue.request(ScreenQueue::Slot::WELCOME_BACK, [this] {
        // Copied and cleared before the screen opens, so a later return starts from zero and
        // nothing is told twice.
        const double total = awayEarn_, seconds = awaySeconds_;
        awayEarn_ = awaySeconds_ = 0;
        if (auto* n = canvas(resumeBonusCanvas, RESUME_BONUS_TEMPLATE))
            if (auto* c = n->getComponent<ResumeBonusCanvas>()) {
                c->init(total, GoldLedger::Source::AWAY);
                c->awaySeconds = seconds;
                c->show();
            }
    });
}

// Uses the same component as the welcome-back screen, but on its own node and with its own gold
// source. Each request carries its own amount; they are not added together here.
void DialogManager::showTreasureBonus(double earn) {
    queue.request(ScreenQueue::Slot::TREASURE, [this, earn] {
        if (auto* n = canvas(treasureBonusCanvas, TREASURE_BONUS_TEMPLATE))
            if (auto* c = n->getComponent<ResumeBonusCanvas>()) {
                c->init(earn, GoldLedger::Source::TREASURE);
                c->show();
            }
    });
}

void DialogManager::showGoldAlert(double earn) {
    if (auto* n = canvas(goldAlertCanvas, GOLD_ALERT_TEMPLATE))
        if (auto* c = n->getComponent<GoldAlertCanvas>()) c->show(earn);
}

void DialogManager::showAnimalLevelup(std::shared_ptr<const AnimalMaster> animalMaster) {
    // The callback holds the shared pointer, so the master stays alive however long the screen
    // waits for its turn.
    queue.request(ScreenQueue::Slot::NEW_LEVEL, [this, master = std::move(animalMaster)] {
        if (auto* n = canvas(animalLevelupCanvas, LEVELUP_TEMPLATE))
            if (auto* c = n->getComponent<AnimalLevelupCanvas>()) {
                c->init(master);
                c->show();
            }
        // The cheers play on their own timers, even when the screen is closed first.
        if (GameUtil* util = GameUtil::Instance())
            util->wait(0.2f, [] {
                // The second sound follows about 0.7 s after the callback ran: 0.2 s, then 0.5 s
                // more. The services are looked up again at each step instead of being captured,
                // and a null one is skipped.
                if (auto* audio = AudioService::Instance()) audio->PlaySe("Wow_2", 1, 1);
                if (GameUtil* later = GameUtil::Instance())
                    later->wait(0.5f, [] {
                        if (auto* audio = AudioService::Instance()) audio->PlaySe("NOUSE_pafupafu", 1, 1);
                    });
            });
    });
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<DialogManager>("DialogManager").done();
}

}  // namespace Tumblepaw::UIModule
