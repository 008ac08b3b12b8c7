#pragma once
#include "platform/hub/NotificationCenter.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxModule {

// Taps on a tile: only closed tiles react.
class BoxGesture : public engine::Component {
public:
    void awake() override;
    void onGesture(const engine::Notification& notification);
};

}  // namespace Tumblepaw::BoxModule
