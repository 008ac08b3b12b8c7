#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Affine2D.hpp"
#include "platform/render/Rect.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

enum class CameraClear { SolidColor, Nothing };

// An orthographic camera looking along +z from its node's position. Screen points are window
// pixels with the origin at the bottom-left; viewport points are 0..1 across the camera's rect.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Rect viewport{0, 0, 1, 1};   // normalised, origin bottom-left
    Color backgroundColor = Color::fromHex("#2F7FC1");
    CameraClear clearFlags = CameraClear::SolidColor;
    float depth = 0;  // cameras draw in ascending depth
    // The sorting layers this camera draws; absent: all of them (a background camera lists none).
    std::optional<std::vector<std::string>> cullingLayers;

    // The enabled camera whose node is tagged "MainCamera", else the first enabled one.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    Rect pixelRect() const;
    float aspect() const;
    bool drawsLayer(int sortingLayer) const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    // z of the result is the camera's z plus the screen point's z (its distance from the camera).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // World (x, y) to screen pixels as one affine map.
    Affine2D worldToScreen() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void inspect(nlohmann::json& out) const override;

private:
    float unitsPerPixel() const;
};

}  // namespace engine
