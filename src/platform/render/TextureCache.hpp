#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Vec.hpp"

namespace engine {

// Sprite textures by resource path. A PNG is loaded once at its own size; an SVG is rasterised
// at the size it is drawn, rounded up to a step so a zoom does not rasterise every frame.
// A sprite that can't load is logged once and then reads as absent.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's own size in pixels; absent when it can't load.
    std::optional<Vec2> naturalSize(std::string_view resourcePath);
    // A texture to draw the sprite at (about) drawW x drawH pixels; null when it can't load.
    SDL_Texture* get(std::string_view resourcePath, float drawW, float drawH);

    // The rasterisation size for a drawn size: the next step up (steps are a quarter of the
    // power of two below the size, at least 8 px), so sizes stay within 25 % of the need.
    static int stepUp(float pixels);

    // Drops textures not drawn for a while, once the cache holds many.
    void endFrame();
    void clear();
    size_t size() const { return textures_.size(); }
    uint64_t loads() const { return loads_; }

private:
    struct Source {
        bool ok = false;
        bool svg = false;
        std::string file;
        int w = 0, h = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
    };
    const Source& source(std::string_view resourcePath);
    SDL_Texture* load(const Source& s, int w, int h);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> textures_;  // "path|w|h"
    uint64_t frame_ = 0;
    uint64_t loads_ = 0;
};

}  // namespace engine
