#pragma once
#include "platform/hub/NotificationCenter.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// Frames the open part of the board: centres the main camera on the open tiles and picks one
// of two zooms from their height. Runs at scene start and again whenever a tile opens.
class CameraManager : public engine::Component {
public:
    void awake() override;
    void onEnable() override;

    void adjustCenter();
    void adjustSize();
    void onMapLevelup(const engine::Notification& n);
};

}  // namespace Tumblepaw
