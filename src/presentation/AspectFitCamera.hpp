#pragma once
#include <string>

#include "platform/math/Vec.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"

namespace Quillon {

// Keeps the visible board width of a 9:16 screen: on wider windows the middle 9:16 strip shows
// what a phone would, and the sea goes on beside it; taller ones show more board above and below.
class AspectFitCamera : public engine::Component {
public:
    float size = 3;
    // Draws only the middle 9:16 strip on wider windows (the background camera fills the sides),
    // for a scene that is made for that strip alone.
    bool pillarbox = false;
    float prevSize = 0;
    engine::Vec2 aspect{9, 16};
    // Resource path of the background camera's layout template.
    std::string backgroundCameraTemplate = "Templates/BackgroundCamera";
    float aspectRate = 0;
    engine::Camera* _mainCamera = nullptr;
    engine::Ref<engine::Camera> _backgroundCamera;

    void awake() override;
    void update() override;
    void applyScreenRate();

private:
    bool pillarboxed_ = false;  // pillarbox when last applied
};

}  // namespace Quillon
