#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerBase.hpp"
#include "master/AnimalMaster.hpp"
#include "platform/scene/Object.hpp"
#include "ui/ScreenQueue.hpp"

namespace Tumblepaw::UIModule {

// The game's dialog service: creates each dialog canvas from its template on first use and
// keeps it for the rest of the scene. The screens that open by themselves take turns in its
// queue.
class DialogManager : public ManagerBase<DialogManager> {
public:
    // What the player pressed: the button's position from the top, from 0, and its entry.
    struct Response {
        int index = 0;
        std::string button;
    };
    // A message dialog request. Empty texts and paths hide their element; no buttons means "OK".
    struct Param {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        std::string imagePath;
        std::function<void(const Response&)> callback;
        // The button that loses the player's progress, drawn in the danger colour; -1: none.
        int dangerButton = -1;
    };

    engine::Ref<engine::SceneNode> animalLevelupCanvas;
    engine::Ref<engine::SceneNode> resumeBonusCanvas;
    engine::Ref<engine::SceneNode> treasureBonusCanvas;
    engine::Ref<engine::SceneNode> goldAlertCanvas;
    engine::Ref<engine::SceneNode> dialogCanvas;
    ScreenQueue queue;

    void lateUpdate() override;
    // Asks the live manager's queue for a turn; with no manager the screen opens at once.
    static void enqueue(ScreenQueue::Slot slot, std::function<void()> open);

    static Param createParam() { return {}; }
    void showDialog(const Param& p);
    // A title and a message with a single "OK" and no callback, on the live manager.
    static void showDialog(const std::string& title, const std::string& message);
    // The load-error notice every reward offer shows when no video is ready.
    static void showDialogRewardError();

    // What time away paid, and how long it was.
    void showResumeBonus(double earn, double awaySeconds);
    void showTreasureBonus(double earn);
    void showGoldAlert(double earn);
    // The new-best-level screen, with its two cheers.
    void showAnimalLevelup(std::shared_ptr<const AnimalMaster> animalMaster);

    static constexpr const char* DIALOG_TEMPLATE = "Templates/ForDialog/DialogCanvas";
    static constexpr const char* RESUME_BONUS_TEMPLATE = "Templates/ForDialog/ResumeBonusCanvas";
    static constexpr const char* TREASURE_BONUS_TEMPLATE = "Templates/ForDialog/TreasureBonusCanvas";
    static constexpr const char* GOLD_ALERT_TEMPLATE = "Templates/ForDialog/GoldAlertCanvas";
    static constexpr const char* LEVELUP_TEMPLATE = "Templates/ForDialog/AnimalLevelupCanvas";

private:
    // What the returns waiting for their welcome-back paid, and how long they were away.
    double awayEarn_ = 0;
    double awaySeconds_ = 0;
    engine::SceneNode* canvas(engine::Ref<engine::SceneNode>& slot, const std::string& templatePath);
};

}  // namespace Tumblepaw::UIModule
