#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The hand tapping the speed-up button while the player is in the tutorial levels and the board
// has room. Sits on the button; the hand is its first child.
class TutorialFastHand : public engine::Component {
public:
    static constexpr float TAP_DEPTH = 30;
    static constexpr float TAP_TIME = 0.5f;

    engine::Ref<engine::SceneNode> hand;
    // The hand's resting local (x, y).
    engine::Vec2 pos{};

    void awake() override;
    void update() override;
};

}  // namespace Tumblepaw
