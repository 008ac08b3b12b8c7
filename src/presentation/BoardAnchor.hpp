#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

class CameraManager;

// Pins a screen element (centre-anchored on its canvas) to the spot of the board it covers in the
// framed view: where the layout puts it while the board is as framed, then moved and scaled with
// the board as the player pans and zooms, as if it stood on the island.
class BoardAnchor : public engine::Component {
public:
    void awake() override;
    void update() override;

private:
    engine::Ref<CameraManager> framing_;
    engine::Vec2 rest_;  // the layout's anchored position
    engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace Tumblepaw
