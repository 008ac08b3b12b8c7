#pragma once
#include <memory>

#include "core/BuildingData.hpp"
#include "items/IBoxItem.hpp"
#include "master/BuildingMaster.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxItemModule {

// A building on its tile. It never moves; it gathers experience from the animals playing next
// to it while the player is away, and a tap raises its level once it has enough.
class Building : public engine::Component, public IBoxItem {
public:
    std::shared_ptr<BuildingData> buildingData;

    void init(std::shared_ptr<BuildingData> data) { buildingData = std::move(data); }
    std::shared_ptr<BoxItemAbst> getBoxItemData() override { return buildingData; }
    // Buildings stay on the board.
    void destroy() override {}

    void start() override;
    void onGesture(const engine::Notification& notification);
    void tap();
    // Experience of `time` seconds away from every animal linked to this building.
    void attack(double time);

    // The row of the level above, or null at the top (and while the table is empty).
    std::shared_ptr<const BuildingMaster> getNextMaster() const;
};

}  // namespace Tumblepaw::BoxItemModule
