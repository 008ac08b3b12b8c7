#pragma once
#include "items/IBoxItem.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxItemModule {

// Base of the items that move between tiles.
class BoxItemBase : public engine::Component, public IBoxItem {
public:
    // Glides to a board point (depth 0) over 0.3 s.
    void moveTo(engine::Vec2 position);
    // Stops every tween of the item where it stands and undoes any squash.
    void kill();
    // The item's own destroy(), not the component's.
    using IBoxItem::destroy;
};

}  // namespace Tumblepaw::BoxItemModule
