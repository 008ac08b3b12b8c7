#pragma once
#include "platform/layout/Binding.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace engine {

// Passes the pointer's enter, exit, down, up and click on its node to layout bindings and
// listeners (a hold-to-repeat button binds down and up).
class PointerEventRelay : public Component, public PointerHandler {
public:
    Event<> onPointerEnter;
    Event<> onPointerExit;
    Event<> onPointerDown;
    Event<> onPointerUp;
    Event<> onPointerClick;

    bool takesPress() const override { return true; }
    void pointerEnter(const PointerEventData&) override { onPointerEnter.invoke(); }
    void pointerExit(const PointerEventData&) override { onPointerExit.invoke(); }
    void pointerDown(const PointerEventData&) override { onPointerDown.invoke(); }
    void pointerUp(const PointerEventData&) override { onPointerUp.invoke(); }
    void pointerClick(const PointerEventData&) override { onPointerClick.invoke(); }
};

}  // namespace engine
