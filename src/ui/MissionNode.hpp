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

// One row of the mission screen: rank, text with the target filled in, and a progress bar.
class MissionNode : public engine::Component {
public:
    // Progress is not tracked yet, so every bar shows the same amount.
    static constexpr float FILL_AMOUNT = 0.15f;

    engine::Ref<engine::Text> rankLabel;
    engine::Ref<engine::Text> missionLabel;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Image> fillImage;
    std::shared_ptr<const MissionMaster> missionMaster;

    void init(std::shared_ptr<const MissionMaster> master) { missionMaster = std::move(master); }
    void render();

    // A target as the text shows it: up to 7 significant digits, no trailing zeros (3, 2.5).
    static std::string formatValue(float value);
};

}  // namespace Tumblepaw
