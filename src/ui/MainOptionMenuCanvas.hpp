#pragma once
#include "core/ManagerBase.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The HUD's sell area, shown while an animal is dragged, with the gold the dragged animal would
// fetch.
class MainOptionMenuCanvas : public ManagerBase<MainOptionMenuCanvas> {
public:
    engine::Ref<engine::SceneNode> sellWrapper;

    // A sale keeps the strip up this long, so its "+gold" is seen on the strip that paid it.
    static constexpr float SOLD_LINGER = 0.8f;

    void toggleSell(bool b);
    // Shows the strip for SOLD_LINGER seconds after a sale.
    void showSold();
    void update() override;
    // The amount on the strip ("Price" below the area).
    void setSellPrice(double gold);

private:
    double shownPrice_ = -1;
    float lingerFor_ = 0;
};

}  // namespace Tumblepaw
