#pragma once
#include <string>

#include "core/ManagerBase.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The game's dialog service: creates each dialog canvas from its template on first use and
// keeps it for the rest of the scene.
class DialogManager : public ManagerBase<DialogManager> {
public:
    engine::Ref<engine::SceneNode> resumeBonusCanvas;
    engine::Ref<engine::SceneNode> treasureBonusCanvas;
    engine::Ref<engine::SceneNode> goldAlertCanvas;

    void showResumeBonus(double earn);
    void showTreasureBonus(double earn);
    void showGoldAlert(double earn);
    // The load-error notice every reward offer shows when no video is ready.
    static void showDialogRewardError();

private:
    engine::SceneNode* canvas(engine::Ref<engine::SceneNode>& slot, const std::string& templatePath);
};

}  // namespace Tumblepaw::UIModule
