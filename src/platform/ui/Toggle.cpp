/*
 * A click goes through setIsOn(), which stores the state, repaints the checkmark and then tells
 * the listeners. Enabling and each update repaint it as well.
 */
#include "platform/ui/Toggle.hpp"

#include <nlohmann/json.hpp>

#include "platform/ui/SelectableFields.hpp"

namespace engine {

namespace {
const bool registered = [] {
    auto b = ComponentRegistry::instance().add<Toggle>("Toggle");
    addSelectableFields(b)
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
    return b.done();
}();
}  // namespace

void Toggle::showCheck() {
    // Hidden by alpha alone: the graphic's enabled flag is left as it was.
    if (Graphic* g = graphic.get()) g->setStateTint({1, 1, 1, isOn ? 1.0f : 0.0f});
}

void Toggle::setIsOn(bool on, bool notify) {
    // Setting the value it already has stops here, so onValueChanged is not invoked.
    if (isOn == on) return;
    isOn = on;
    showCheck();
    if (notify) onValueChanged.invoke(isOn);
}

void Toggle::pointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    setIsOn(!isOn);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showCheck();
}

void Toggle::update() {
    Selectable::update();
    showCheck();  // isOn is a plain field that code may set directly
}

void Toggle::inspect(nlohmann::json& out) const {
    Selectable::inspect(out);
    out["isOn"] = isOn;
}

}  // namespace engine
