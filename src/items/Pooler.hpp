#pragma once
#include <deque>

#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxItemModule {

// Finished popups waiting to be shown again, oldest first. Never trimmed.
class Pooler {
public:
    std::deque<engine::Ref<engine::SceneNode>> list;

    // The oldest waiting object, or null when none waits (objects destroyed meanwhile are skipped).
    engine::SceneNode* get();
    void add(engine::SceneNode* o);
};

}  // namespace Tumblepaw::BoxItemModule
