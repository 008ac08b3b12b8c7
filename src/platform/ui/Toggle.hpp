#pragma once
#include "platform/layout/Binding.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// An on/off switch: a click flips it; the checkmark graphic shows only while it is on.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;  // the checkmark
    Event<bool> onValueChanged;

    void setIsOn(bool on, bool notify = true);
    void pointerClick(const PointerEventData&) override;
    void onEnable() override;
    void update() override;
    void inspect(nlohmann::json& out) const override;

private:
    void showCheck();
};

}  // namespace engine
