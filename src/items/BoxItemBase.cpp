/*
 * Moves board items by tweening their node; kill() also resets the scale, because stopping a tween
 * leaves it half done.
 */
#include "items/BoxItemBase.hpp"

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"

namespace Tumblepaw::BoxItemModule {

void BoxItemBase::moveTo(engine::Vec2 position) {
    engine::Tween::moveTo(node(), engine::Vec3(position.x, position.y, 0), 0.3f);
}

void BoxItemBase::kill() {
    engine::Tween::kill(node());
    if (node()) node()->localScale = engine::Vec3::one();
}

}  // namespace Tumblepaw::BoxItemModule
