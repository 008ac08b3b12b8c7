#pragma once
#include <string>
#include "platform/render/TextureCache.hpp"

#include "platform/ui/FillGeometry.hpp"
#include "platform/ui/Graphic.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

// A sprite stretched over its rect, or a plain colour when it has no sprite.
class Image : public Graphic {
public:
    std::string sprite;  // resource path
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Sliced: the sprite's border in its own pixels (left, bottom, right, top). Corners keep
    // their size (one sprite pixel per reference unit), edges stretch one way, the centre both.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Border border;

    // The part of the rect the sprite covers, after keeping its proportions when asked.
    Rect drawBox(const Rect& box) const;
    void draw(DrawContext& ctx, const UiFrame& frame) override;
    void inspect(nlohmann::json& out) const override;

private:
    mutable TextureCache::Lookup lookup_;
    bool drawSliced(DrawContext& ctx, const UiFrame& frame);
};

}  // namespace engine
