#pragma once
#include "platform/layout/Binding.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// Repeats `onHold` about every 0.1 s while the button is held, but only while the hold tool
// runs.
class HoldButton : public engine::Component {
public:
    static constexpr float REPEAT_TIME = 0.1f;

    engine::Event<> onHold;
    bool isPressed = false;
    float time = 0;

    void pointerDownEvent();
    void pointerUpEvent();
    void update() override;
};

}  // namespace Tumblepaw
