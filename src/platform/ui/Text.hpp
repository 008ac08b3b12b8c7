#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 label in its rect, wrapped at the rect's width. It is rasterised only when what it
// shows changes (string, pixel size, wrap width, alignment, outline, or the colour of an
// outlined text); alpha and the colour of a plain text are applied when drawn.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 28;  // reference units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    // Shrinks the size (down to minSize) until the text fits its rect.
    bool bestFit = false;
    int minSize = 10;
    // The white-on-colour look: a brown edge around the glyphs.
    bool outline = false;
    Color outlineColor = Color::fromHex("#8A5A2B");
    float outlineWidth = 3;  // reference units

    ~Text() override;
    // Every rasterisation of every text since start (the bench checks unchanged labels add none).
    static uint64_t rasterizations();

    void draw(DrawContext& ctx, const UiFrame& frame) override;
    void inspect(nlohmann::json& out) const override;

private:
    void releaseTexture();
    std::string key_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t textureGeneration_ = 0;
};

}  // namespace engine
