#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Rect.hpp"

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

    // What one drawer asked for last time, kept by the drawer: a draw like the last one then
    // costs no key and no hashed lookup. A sprite drawn at one size for a few frames in a row
    // gets a raster of exactly that size, so it is copied rather than resampled every frame.
    struct Lookup {
        std::string path;
        float drawW = -1, drawH = -1;
        SDL_Texture* texture = nullptr;
        void* entry = nullptr;
        uint64_t epoch = 0;
        int still = 0;  // frames in a row at this size
        bool exact = false;
        int cells[4] = {0, 0, 0, 0};  // getPart's piece of the raster
        Rect gotUv;
        std::string naturalPath;
        std::optional<Vec2> natural;
    };

    // The sprite's own size in pixels; absent when it can't load.
    std::optional<Vec2> naturalSize(std::string_view resourcePath);
    std::optional<Vec2> naturalSize(Lookup& memo, std::string_view resourcePath);
    // A texture to draw the sprite at (about) drawW x drawH pixels; null when it can't load.
    SDL_Texture* get(std::string_view resourcePath, float drawW, float drawH);
    // `pixelW` x `pixelH`: the whole pixels the draw covers on screen, the size an exact raster
    // gets (so it is copied 1:1); 0 for the rounded draw size.
    SDL_Texture* get(Lookup& memo, std::string_view resourcePath, float drawW, float drawH, int pixelW = 0,
                     int pixelH = 0);
    // Drops the rasters made at exact drawn sizes (the view zoomed or the window resized: those
    // sizes won't come back).
    void dropExactSizes();
    static constexpr int kStillFrames = 3;
    static constexpr int kExactPerFrame = 4;  // rasterised per frame, so a settling zoom doesn't stall
    static constexpr size_t kMaxExact = 192;

    // Part of a sprite drawn far larger than the screen: `wantUv` (uv space, v down) of the
    // texture get() would give, rasterised alone. `gotUv` receives the part it holds (`wantUv`
    // widened to a grid, so small pans reuse it). Null when the sprite can't be cut this way.
    SDL_Texture* getPart(std::string_view resourcePath, float drawW, float drawH, const Rect& wantUv,
                         Rect& gotUv);
    // `left`, `top`: where the whole sprite's top-left corner falls on screen (pixels, y down), so
    // that an exact piece is rasterised at the whole pixels it covers.
    SDL_Texture* getPart(Lookup& memo, std::string_view resourcePath, float drawW, float drawH,
                         const Rect& wantUv, Rect& gotUv, float left, float top);

    // The rasterisation size for a drawn size: the next step up (steps are a quarter of the
    // power of two below the size, at least 8 px), so sizes stay within 25 % of the need.
    static int stepUp(float pixels);

    // A blended texture of the surface (left to the caller). On a software renderer it is a
    // streaming RGBA32 one, whose pixels the draw context blends itself.
    static SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface);
    // The byte order of textures made for a software renderer: the one of the picture it draws
    // into (RGBA32 off-screen, ARGB8888 straight into a window), so blending needs no swap.
    static void setSoftwareFormat(Uint32 format);
    static Uint32 softwareFormat();

    // While collecting, a texture not made yet is only noted (get() and getPart() hand back a
    // blank stand-in); loadCollected() then rasterises all the noted ones at once on worker
    // threads. A first frame runs its draw this way once before drawing for real.
    void beginCollect();
    void loadCollected();
    bool collecting() const { return collecting_; }

    // The part of a streaming RGBA32 texture (ours, on a software renderer) whose texels are not
    // wholly transparent, in texels; the whole texture for any other. Remembered per texture.
    SDL_Rect inkBox(SDL_Texture* tex);
    // A rect of texels that are all wholly opaque, in the middle of the same kind of texture
    // (empty when there is none, or for any other texture): what a draw of it hides for sure.
    SDL_Rect opaqueCore(SDL_Texture* tex);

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
        bool exact = false;
    };
    // Rasterising touches no cache state, so it may run off the main thread; making the texture
    // may not.
    struct Job {
        std::string key;
        const Source* source = nullptr;
        int w = 0, h = 0;
        bool part = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int outW = 0, outH = 0;  // a part's raster size; 0: x1 - x0 by y1 - y0
        SDL_Surface* surface = nullptr;
    };
    const Source& source(std::string_view resourcePath);
    static SDL_Surface* rasterize(const Job& job);
    static SDL_Surface* rasterizePart(const Job& job);
    SDL_Texture* part(const Source& s, std::string_view resourcePath, int w, int h, const Rect& wantUv,
                      Rect& gotUv, Entry** made, int cells[4], const float* place = nullptr);
    SDL_Texture* standIn();
    SDL_Texture* finish(SDL_Surface* surface);
    // The entry for `key`, made now, or while collecting noted for later (null then).
    Entry* entry(const std::string& key, Job job);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> textures_;  // "path|w|h"
    uint64_t frame_ = 0;
    static uint64_t nextEpoch();
    uint64_t epoch_ = nextEpoch();  // moves whenever an entry goes, so that kept lookups are checked again
    int exactLeft_ = kExactPerFrame;
    size_t exactCount_ = 0;
    uint64_t loads_ = 0;
    bool collecting_ = false;
    std::vector<Job> jobs_;
    struct Coverage {
        SDL_Rect ink, core;
    };
    const Coverage& coverage(SDL_Texture* tex);
    std::unordered_map<uintptr_t, Coverage> ink_;  // by the texture's serial
    Coverage scratch_;
    uintptr_t lastCoverageSerial_ = 0;  // serials start at 1
    const Coverage* lastCoverage_ = nullptr;
    SDL_Texture* standIn_ = nullptr;
};

}  // namespace engine
