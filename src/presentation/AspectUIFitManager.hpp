#pragma once
#include <vector>

#include "core/ManagerBase.hpp"
#include "platform/math/Vec.hpp"
#include "platform/render/Camera.hpp"

// Moves the HUD on screens taller than the 640:1136 layout: top-anchored elements up,
// bottom-anchored ones down and stretching ones taller, by the safe area's extra height.
class AspectUIFitManager : public Tumblepaw::ManagerBase<AspectUIFitManager> {
public:
    std::vector<engine::Ref<engine::SceneNode>> topDirection;
    std::vector<engine::Ref<engine::SceneNode>> bottomDirection;
    std::vector<engine::Ref<engine::SceneNode>> height;
    std::vector<engine::Vec2> topDefault, bottomDefault, sizeDefault;
    engine::Vec2 aspect{640, 1136};
    float aspectRate = 0;
    engine::Camera* _camera = nullptr;
    float cameraAspect = 0;

    void awake() override;
    void update() override;
    void fit();
};
