#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::MiniGame {

// Draws the balloon at its size: scaled, and risen by RISE layout units per size unit.
class BalloonScaler : public engine::Component {
public:
    static constexpr float RISE = 40;

    float scale = 1;
    engine::Vec2 defaultPosition;

    void onEnable() override;
    void update() override;
    void apply();
    // Whether defaultPosition has been taken yet.
    bool placed() const { return placed_; }

private:
    bool placed_ = false;
};

}  // namespace Tumblepaw::MiniGame
