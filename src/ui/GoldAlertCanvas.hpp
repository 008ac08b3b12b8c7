#pragma once
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// A short notice of gold received: shows for at least one second and at most five.
class GoldAlertCanvas : public engine::Component {
public:
    bool isShowing = false;
    float time = 0;

    void show(double earn);
    void hide();
    void update() override;
};

}  // namespace Tumblepaw
