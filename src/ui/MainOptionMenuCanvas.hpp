#pragma once
#include "core/ManagerBase.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The HUD's sell area, shown while an animal is dragged.
class MainOptionMenuCanvas : public ManagerBase<MainOptionMenuCanvas> {
public:
    engine::Ref<engine::SceneNode> sellWrapper;

    void toggleSell(bool b);
};

}  // namespace Tumblepaw
