#include "platform/render/TextureCache.hpp"

#include <SDL_image.h>

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

namespace {
constexpr size_t kKeepEntries = 256;
constexpr uint64_t kIdleFrames = 300;

bool endsWithSvg(const std::string& f) {
    return f.size() >= 4 &&
           (f.compare(f.size() - 4, 4, ".svg") == 0 || f.compare(f.size() - 4, 4, ".SVG") == 0);
}
}  // namespace

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [k, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
}

int TextureCache::stepUp(float pixels) {
    int p = static_cast<int>(std::ceil(pixels));
    if (p <= 8) return 8;
    int pow2 = 1;
    while (pow2 * 2 <= p) pow2 *= 2;
    int step = pow2 / 4 < 8 ? 8 : pow2 / 4;
    return (p + step - 1) / step * step;
}

const TextureCache::Source& TextureCache::source(std::string_view resourcePath) {
    std::string key(resourcePath);
    auto it = sources_.find(key);
    if (it != sources_.end()) return it->second;
    Source s;
    if (auto file = Resources::spritePath(resourcePath)) {
        s.file = file->string();
        s.svg = endsWithSvg(s.file);
        if (SDL_Surface* surf = IMG_Load(s.file.c_str())) {
            s.ok = true;
            s.w = surf->w;
            s.h = surf->h;
            SDL_FreeSurface(surf);
        } else {
            log::warning("can't load sprite: {} ({})", resourcePath, IMG_GetError());
        }
    } else {
        log::warning("can't load sprite: {}", resourcePath);
    }
    return sources_.emplace(std::move(key), std::move(s)).first->second;
}

std::optional<Vec2> TextureCache::naturalSize(std::string_view resourcePath) {
    const Source& s = source(resourcePath);
    if (!s.ok) return std::nullopt;
    return Vec2(static_cast<float>(s.w), static_cast<float>(s.h));
}

SDL_Texture* TextureCache::load(const Source& s, int w, int h) {
    SDL_Surface* surf = nullptr;
    if (s.svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(s.file.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surf = IMG_Load(s.file.c_str());
    }
    if (!surf) {
        log::warning("can't load sprite file: {} ({})", s.file, IMG_GetError());
        return nullptr;
    }
    ++loads_;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

SDL_Texture* TextureCache::get(std::string_view resourcePath, float drawW, float drawH) {
    const Source& s = source(resourcePath);
    if (!s.ok) return nullptr;
    int w = 0, h = 0;
    if (s.svg) {
        // Keep the sprite's proportions but follow a stretched draw on the longer axis.
        w = stepUp(std::fabs(drawW));
        h = stepUp(std::fabs(drawH));
    }
    std::string key = std::string(resourcePath) + "|" + std::to_string(w) + "|" + std::to_string(h);
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.emplace(key, Entry{load(s, w, h), 0}).first;
    it->second.lastFrame = frame_;
    return it->second.texture;
}

void TextureCache::endFrame() {
    ++frame_;
    if (textures_.size() <= kKeepEntries) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
