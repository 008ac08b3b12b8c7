#pragma once
#include "platform/layout/Binding.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// A click is a press and a release on the same button while it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    void pointerClick(const PointerEventData&) override;
};

}  // namespace engine
