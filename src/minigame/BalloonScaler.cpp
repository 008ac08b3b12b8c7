/*
 * Takes the node's position as the resting place when enabled, then derives scale and height from
 * it on each update.
 */
#include "minigame/BalloonScaler.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::MiniGame {

void BalloonScaler::onEnable() {
    defaultPosition = node()->localPosition.xy();
    placed_ = true;
}

void BalloonScaler::update() {
    apply();
}

void BalloonScaler::apply() {
    engine::SceneNode* n = node();
    n->localScale = {scale, scale, n->localScale.z};
    // Starts from defaultPosition, so repeated calls do not add up. A scale of 1.5 lifts the node
    // by 0.5 * 40 = 20.
    n->localPosition = {defaultPosition.x, defaultPosition.y + (scale - 1) * RISE, n->localPosition.z};
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BalloonScaler>("BalloonScaler")
                            .field("scale", &BalloonScaler::scale)
                            .done();
}

}  // namespace Tumblepaw::MiniGame
