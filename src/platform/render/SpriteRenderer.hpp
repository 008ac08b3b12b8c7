#pragma once
#include <optional>
#include <string>
#include "platform/render/TextureCache.hpp"

#include "platform/math/Vec.hpp"
#include "platform/render/Affine2D.hpp"
#include "platform/render/Rect.hpp"
#include "platform/scene/Colored.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Camera;
class DrawContext;

// Draws a sprite centred on its node, with the node's world rotation and scale. Its size comes
// from the sprite's pixels at `pixelsPerUnit` unless the layout gives one.
class SpriteRenderer : public Component, public Colored {
public:
    std::string sprite;  // resource path ("Sprites/Animals/animal_01"); empty draws nothing
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::optional<Vec2> size;  // world units
    float pixelsPerUnit = 100;

    int sortingLayer() const;
    // The drawn size in world units before the node's scale (1 x 1 when the sprite is unknown).
    Vec2 drawSize() const;

    Color getColor() const override { return color; }
    void setColor(const Color& c) override { color = c; }

    void draw(DrawContext& ctx, const Camera& camera) const;
    void inspect(nlohmann::json& out) const override;

private:
    bool drawPart(DrawContext& ctx, const Affine2D& m, const Rect& box, float drawW, float drawH) const;
    mutable TextureCache::Lookup lookup_;
};

}  // namespace engine
