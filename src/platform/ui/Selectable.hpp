#pragma once
#include <string>
#include <unordered_map>
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace engine {

// Base of the pressable widgets: the interactable flag and the tint of the target graphic for
// the normal, highlighted, pressed and disabled looks.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same node
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = Color::fromHex("#B8B8B8B0");

    // Sprites a disabled widget shows instead of its own, by resource path (a coloured
    // button turns grey rather than pale); the game fills it once. A disabled widget whose
    // sprite has an entry is drawn untinted; any other keeps the disabled tint.
    static inline std::unordered_map<std::string, std::string> disabledSprites;

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_ && hovered_; }
    Graphic* target() const;

    bool takesPress() const override { return true; }
    void pointerEnter(const PointerEventData&) override;
    void pointerExit(const PointerEventData&) override;
    void pointerDown(const PointerEventData&) override;
    void pointerUp(const PointerEventData&) override;

    void onEnable() override { applyLook(); }
    void onDisable() override;
    void update() override { applyLook(); }
    void inspect(nlohmann::json& out) const override;

protected:
    void applyLook();

private:
    void swapSprite(Graphic* g, bool disabled);

    bool pressed_ = false;
    bool hovered_ = false;
    std::string enabledSprite_;  // the sprite a disabled widget gives back, "" when none swapped
};

}  // namespace engine
