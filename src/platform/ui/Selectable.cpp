/*
 * Turns the interactable, pressed and hover states into a tint and, for images with a disabled
 * variant, a sprite swap. Pointer callbacks update the flags and call applyLook(), which works out
 * the whole look again. A non-empty enabledSprite_ means that a swap is in effect and holds the
 * sprite to restore.
 */
#include "platform/ui/Selectable.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

Graphic* Selectable::target() const {
    // An explicit target wins over the graphic on the node itself.
    if (Graphic* g = targetGraphic.get()) return g;
    return node() ? node()->getComponent<Graphic>() : nullptr;
}

void Selectable::swapSprite(Graphic* g, bool disabled) {
    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    if (disabled && enabledSprite_.empty()) {
        auto it = disabledSprites.find(image->sprite);
        // Without a disabled variant enabledSprite_ stays empty, which makes applyLook() use the
        // disabled tint instead.
        if (it == disabledSprites.end()) return;
        enabledSprite_ = image->sprite;
        image->sprite = it->second;
    } else if (!disabled && !enabledSprite_.empty()) {
        // Code that set another sprite meanwhile keeps it.
        auto it = disabledSprites.find(enabledSprite_);
        if (it != disabledSprites.end() && image->sprite == it->second) image->sprite = enabledSprite_;
        enabledSprite_.clear();
    }
}

void Selectable::applyLook() {
    Graphic* g = target();
    if (!g) return;
    if (!interactable && enabledSprite_.empty())
        swapSprite(g, true);
    else if (interactable && !enabledSprite_.empty())
        swapSprite(g, false);
    // This must follow the swap: a replaced sprite already looks disabled and is drawn untinted.
    // Disabled outranks pressed, and pressed outranks hover.
    if (!interactable)
        g->setStateTint(enabledSprite_.empty() ? disabledColor : Color::white());
    else if (isPressed())
        g->setStateTint(pressedColor);
    else if (hovered_)
        g->setStateTint(highlightedColor);
    else
        g->setStateTint(normalColor);
}

void Selectable::onDisable() {
    // Clears both flags so that an old press or hover can't colour the look after the component is
    // enabled again.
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
