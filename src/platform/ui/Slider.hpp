#pragma once
#include "platform/layout/Binding.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

enum class SliderDirection { LeftToRight, BottomToTop };

// A value between minValue and maxValue, shown by a fill child that grows from the start and a
// handle child at the value; pressing or dragging on it sets the value under the pointer.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<SceneNode> fillRect;
    Ref<SceneNode> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v, bool notify = true);
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);

    bool takesDrag() const override { return true; }
    void pointerDown(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;
    void awake() override { setValue(value_, false); }
    void inspect(nlohmann::json& out) const override;

private:
    void setFromPointer(Vec2 screen);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace engine
