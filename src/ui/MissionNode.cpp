#include "ui/MissionNode.hpp"

#include <charconv>

#include "master/StringMasterManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "ui/MissionLogic.hpp"

namespace Tumblepaw {

std::string MissionNode::formatValue(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

void MissionNode::render() {
    if (!missionMaster) {
        engine::log::warning("mission row without a master row");
        return;
    }
    auto record = MissionLogic::getMissionData(missionMaster->category);
    if (engine::Text* t = rankLabel.get()) t->text = std::to_string(record ? record->rank : 0);
    if (engine::Text* t = missionLabel.get())
        t->text = StringMasterManager::convert(missionMaster->mission_name,
                                               formatValue(missionMaster->target_value_tuto));
    if (engine::Image* img = fillImage.get()) img->fillAmount = FILL_AMOUNT;
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MissionNode>("MissionNode")
                            .field("rankLabel", &MissionNode::rankLabel)
                            .field("missionLabel", &MissionNode::missionLabel)
                            .field("actionButton", &MissionNode::actionButton)
                            .field("fillImage", &MissionNode::fillImage)
                            .done();
}

}  // namespace Tumblepaw
