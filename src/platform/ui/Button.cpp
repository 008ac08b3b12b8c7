/*
 * Registers Button with the shared selectable fields plus onClick, and checks interactability when
 * the click arrives, before invoking its listeners.
 */
#include "platform/ui/Button.hpp"

#include "platform/ui/SelectableFields.hpp"

namespace engine {

namespace {
const bool registered = [] {
    auto b = ComponentRegistry::instance().add<Button>("Button");
    addSelectableFields(b).field("onClick", &Button::onClick);
    return b.done();
}();
}  // namespace

void Button::pointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
