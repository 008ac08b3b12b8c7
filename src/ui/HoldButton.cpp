/*
 * Turns a held press into repeated onHold events: the pointer events set and clear the pressed
 * state, and update() counts time between repeats.
 */
#include "ui/HoldButton.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "rules/ToolLogic.hpp"

namespace Tumblepaw {

void HoldButton::pointerDownEvent() {
    isPressed = true;
    time = 0;
}

void HoldButton::pointerUpEvent() {
    isPressed = false;
    time = 0;
}

void HoldButton::update() {
    if (!isPressed || !ToolLogic::canHoldButton()) return;
    time += engine::Time::deltaTime();
    // With frames of 0.04 s it fires on the third, at 0.12; the extra 0.02 is dropped, and a long
    // frame gives one repeat, not several.
    if (time > REPEAT_TIME) {
        time = 0;
        onHold.invoke();
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<HoldButton>("HoldButton")
                            .field("onHold", &HoldButton::onHold)
                            .op("pointerDownEvent", &HoldButton::pointerDownEvent)
                            .op("pointerUpEvent", &HoldButton::pointerUpEvent)
                            .done();
}

}  // namespace Tumblepaw
