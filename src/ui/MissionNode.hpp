#pragma once
#include <memory>
#include <string>

#include "master/MissionMaster.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw {

// One row of the mission screen: the rank, the current mission with its target, the progress
// toward it ("12/50" and the bar), its reward, and GET once the target is reached.
class MissionNode : public engine::Component {
public:
    engine::Ref<engine::Text> rankLabel;
    engine::Ref<engine::Text> missionLabel;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> progressLabel;
    engine::Ref<engine::Text> rewardLabel;
    // The category's first row; the row shows whichever rank is current.
    std::shared_ptr<const MissionMaster> missionMaster;
    // A row of today's quests instead (0 to 2); -1 for a mission row.
    int questIndex = -1;

    void awake() override;
    void init(std::shared_ptr<const MissionMaster> master) { missionMaster = std::move(master); }
    void render();
    void renderQuest();
    void onClickActionButton();

    // A target as the text shows it: up to 7 significant digits, no trailing zeros (3, 2.5).
    static std::string formatValue(float value);
    // What the row's reward line reads for a mission.
    static std::string rewardText(const MissionMaster& mission, bool reached);
};

}  // namespace Tumblepaw
