/*
 * Adds the inherited Selectable fields to a widget's type builder and returns the builder, so the
 * widget can chain its own fields after them.
 */
#pragma once
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// The layout fields every pressable widget shares.
template <class T>
TypeBuilder<T>& addSelectableFields(TypeBuilder<T>& b) {
    // For an inherited member, &T::interactable has the type bool Selectable::*, so the value type
    // is named here.
    return b.template field<bool>("interactable", &T::interactable)
        .template field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
        .template field<Color>("normalColor", &T::normalColor)
        .template field<Color>("highlightedColor", &T::highlightedColor)
        .template field<Color>("pressedColor", &T::pressedColor)
        .template field<Color>("disabledColor", &T::disabledColor);
}

}  // namespace engine
