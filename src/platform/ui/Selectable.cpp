#include "platform/ui/Selectable.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneNode.hpp"

namespace engine {

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return node() ? node()->getComponent<Graphic>() : nullptr;
}

void Selectable::applyLook() {
    Graphic* g = target();
    if (!g) return;
    if (!interactable)
        g->setStateTint(disabledColor);
    else if (isPressed())
        g->setStateTint(pressedColor);
    else if (hovered_)
        g->setStateTint(highlightedColor);
    else
        g->setStateTint(normalColor);
}

void Selectable::onDisable() {
    pressed_ = hovered_ = false;
    if (Graphic* g = target()) g->setStateTint(Color::white());
}

void Selectable::pointerEnter(const PointerEventData&) {
    hovered_ = true;
    applyLook();
}

void Selectable::pointerExit(const PointerEventData&) {
    hovered_ = false;
    applyLook();
}

void Selectable::pointerDown(const PointerEventData&) {
    pressed_ = true;
    applyLook();
}

void Selectable::pointerUp(const PointerEventData&) {
    pressed_ = false;
    applyLook();
}

void Selectable::inspect(nlohmann::json& out) const {
    out["interactable"] = interactable;
}

}  // namespace engine
