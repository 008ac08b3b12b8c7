#pragma once
#include <array>
#include <vector>

#include "core/DropType.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The row of tool status slots, built from the panel's first child.
class FunctionGroup : public engine::Component {
public:
    static constexpr std::array<DropType, 7> ORDER{
        DropType::HOLD,        DropType::NO_ADS,      DropType::QUICK_MERGE, DropType::DOUBLE_MODE,
        DropType::SPANW_LEVEL, DropType::SPAWN_SPEED, DropType::GIFT_RATE};

    std::vector<engine::Ref<engine::SceneNode>> nodeList;
    // Offset from one slot to the next, from the template's place.
    engine::Vec2 spacing{68, 0};

    void start() override;
};

}  // namespace Tumblepaw
