/*
 * Turns a sprite path and a drawn size into an SDL texture, kept by path and raster size. A
 * request resolves the path to a remembered source, picks a raster size, then finds an entry or
 * makes one: a decoder yields a surface, which is uploaded and freed. Between beginCollect() and
 * loadCollected() misses are queued instead, decoded on several threads and uploaded on the
 * calling one. Lookups held by drawers keep raw pointers to entries, and the epoch tells whether
 * these may still be followed. endFrame() has to run once a frame, since it advances the frame
 * count, renews the allowance of exact rasters and evicts idle textures. For streaming textures
 * the cache also works out which texels are inked and which are opaque.
 */
#include "platform/render/TextureCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

namespace {
// Nothing is evicted while the cache holds this many textures or fewer; four times this number
// bounds the remembered coverages.
constexpr size_t kKeepEntries = 256;
constexpr uint64_t kIdleFrames = 300;

// Matches all-lower or all-upper endings, so "a.Svg" is not taken for an SVG. The length test
// keeps the unsigned subtraction from wrapping on short names.
bool endsWithSvg(const std::string& f) {
    return f.size() >= 4 &&
           (f.compare(f.size() - 4, 4, ".svg") == 0 || f.compare(f.size() - 4, 4, ".SVG") == 0);
}
// What the root tag of an SVG says of its size, read without rasterising the picture.
enum class SvgSize { Sized, Unsized, Bad };

// The whole-pixel width and height on the root tag of an SVG (ours all carry them), read without
// rasterising the picture; false sends the caller to the full load.
bool svgSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    char head[1024] = {};
    // Looks at the first 1023 bytes at most; a root tag that ends later counts as not found. A
    // file that can't be opened reads as zero bytes and fails the same way.
    in.read(head, sizeof head - 1);
    std::string_view text(head, static_cast<size_t>(in.gcount()));
    size_t open = text.find("<svg");
    if (open == std::string_view::npos) return false;
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) return false;
    std::string_view tag = text.substr(open, close - open);
    auto attribute = [&tag](std::string_view name, int& out) {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // A blank must come before the name, so the end of stroke-width="2" is not read as the
            // width. The tag starts with "<svg", so there is a character before each match.
            if (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t') continue;
            std::string_view rest = tag.substr(at + name.size());
            int v = 0;
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
            if (ec != std::errc() || v <= 0) return false;
            std::string_view unit(end, static_cast<size_t>(rest.data() + rest.size() - end));
            // Only a closing quote or px may follow the digits: "64" and "64px" give 64, while
            // "64.5", "64em" and "64%" fail here with the rest still unread.
            if (!(unit.substr(0, 1) == "\"" || unit.substr(0, 3) == "px\"")) return false;
            out = v;
            return true;
        }
        return false;
    };
    // A good width is written to w even if the height then fails, so the sizes count only when
    // this returns true.
    return attribute("width=\"", w) && attribute("height=\"", h);
}

// Sized with both sizes whole and positive; Bad when the tag gives a size that isn't (a negative
// width, a unit), which the decoder mishandles; Unsized without either, or without an <svg> tag.
SvgSize svgSizeOf(const std::string& file, int& w, int& h) {
    if (svgSize(file, w, h)) return SvgSize::Sized;
    std::ifstream in(file, std::ios::binary);
    char head[1024] = {};
    in.read(head, sizeof head - 1);
    std::string_view text(head, static_cast<size_t>(in.gcount()));
    size_t open = text.find("<svg");
    if (open == std::string_view::npos) return SvgSize::Unsized;
    // Without a closing bracket the count is huge and substr stops at the end of the text, so a
    // tag cut off by the read is still checked as far as it goes.
    std::string_view tag = text.substr(open, text.find('>', open) - open);
    // One size alone is enough for Bad: width="64" with no height fails svgSize() and is then
    // found here.
    return tag.find(" width=") != std::string_view::npos || tag.find(" height=") != std::string_view::npos
               ? SvgSize::Bad
               : SvgSize::Unsized;
}

// Pictures beyond this on a side are refused: decoding one would take gigabytes (or crash the
// decoder) for a sprite no screen can show.
constexpr int kMaxImageSide = 8192;

// Reads up to four bytes, highest first: 01 00 gives 256. littleEndian() below takes the last byte
// first, so there 00 01 gives 256.
uint32_t bigEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}
uint32_t littleEndian(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// The pixel size a raster file declares in its header (PNG, JPEG, GIF, BMP), read before anything
// is decoded. False for a file of no known format or a header cut short.
bool rasterSize(const std::string& file, int64_t& w, int64_t& h) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(64 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const unsigned char* p = head.data();
    const size_t n = head.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes and the first chunk's length 4, so its type sits at 12, the
    // width at 16 and the height at 20, 24 bytes in all.
    if (n >= 24 && std::equal(kPng, kPng + 8, p) &&
        std::string_view(reinterpret_cast<const char*>(p + 12), 4) == "IHDR") {
        w = bigEndian(p + 16, 4);
        h = bigEndian(p + 20, 4);
        return true;
    }
    if (n >= 10 && (std::string_view(reinterpret_cast<const char*>(p), 6) == "GIF87a" ||
                    std::string_view(reinterpret_cast<const char*>(p), 6) == "GIF89a")) {
        w = littleEndian(p + 6, 2);
        h = littleEndian(p + 8, 2);
        return true;
    }
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        // The cast brings back the sign of the 32-bit field. As w and h are 64 bits wide, even the
        // lowest 32-bit value can be negated without overflow.
        w = static_cast<int32_t>(littleEndian(p + 18, 4));
        h = static_cast<int32_t>(littleEndian(p + 22, 4));
        w = w < 0 ? -w : w;
        h = h < 0 ? -h : h;  // negative: stored top-down
        return true;
    }
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // JPEG: walk the segments to the frame header (any SOF but the DHT, JPG and DAC markers).
        for (size_t at = 2; at + 9 <= n;) {
            if (p[at] != 0xFF) return false;
            unsigned char marker = p[at + 1];
            // Extra 0xFF bytes may pad the space before a marker; step over them one at a time.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            // The length counts its own two bytes but not the two of the marker, hence the step of
            // 2 + len below.
            size_t len = bigEndian(p + at + 2, 2);
            // After marker (2 bytes), length (2) and sample precision (1) come the height at 5 and
            // the width at 7, which is why the loop asks for 9 bytes.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                h = bigEndian(p + at + 5, 2);
                w = bigEndian(p + at + 7, 2);
                return true;
            }
            if (len < 2) return false;
            at += 2 + len;
        }
    }
    return false;
}
}  // namespace

// The cache has to go before its renderer: SDL_DestroyRenderer frees the renderer's textures, and
// clear() would then destroy them a second time.
TextureCache::~TextureCache() {
    clear();
}

// Leaves sources_ alone, so sizes and failed sprites stay known and no warning is logged again.
// The new epoch comes with the loss of the entries that lookups still point to.
void TextureCache::clear() {
    epoch_ = nextEpoch();
    exactCount_ = 0;
    for (auto& [k, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
    for (Job& j : jobs_)
        if (j.surface) SDL_FreeSurface(j.surface);
    jobs_.clear();
    if (standIn_) SDL_DestroyTexture(standIn_);
    standIn_ = nullptr;
    // lastCoverage_ points into this map, so the serial that vouches for it is reset along with
    // it.
    ink_.clear();
    lastCoverageSerial_ = 0;
}

int TextureCache::stepUp(float pixels) {
    int p = static_cast<int>(std::ceil(pixels));
    if (p <= 8) return 8;
    int pow2 = 1;
    while (pow2 * 2 <= p) pow2 *= 2;
    // For 100 pixels the power of two is 64 and the step 16, giving 112. For 20 it is 16, whose
    // quarter is raised to 8, giving 24.
    int step = pow2 / 4 < 8 ? 8 : pow2 / 4;
    return (p + step - 1) / step * step;
}

// The reference stays good for the life of the cache: sources_ is never erased from, and an
// unordered_map keeps its elements in place when it grows. Queued jobs rely on this when they hold
// a pointer to the source.
const TextureCache::Source& TextureCache::source(std::string_view resourcePath) {
    std::string key(resourcePath);
    auto it = sources_.find(key);
    // Failures are stored too, so a bad sprite is neither read nor logged a second time.
    if (it != sources_.end()) return it->second;
    Source s;
    if (auto file = Resources::spritePath(resourcePath)) {
        s.file = file->string();
        s.svg = endsWithSvg(s.file);
        int64_t w = 0, h = 0;
        // Whatever the name says, a file that holds a raster picture is judged and drawn as one.
        const bool raster = rasterSize(s.file, w, h);
        if (raster) s.svg = false;
        const SvgSize svg = s.svg ? svgSizeOf(s.file, s.w, s.h) : SvgSize::Unsized;
        if (s.svg && svg == SvgSize::Sized && (s.w > kMaxImageSide || s.h > kMaxImageSide)) {
            log::warning("can't load sprite: {} ({} is {} x {} pixels; at most {} a side is drawn)",
                         resourcePath, s.file, s.w, s.h, kMaxImageSide);
        } else if (s.svg && svg == SvgSize::Sized) {
            // The picture itself has not been decoded yet. If its body turns out broken, that
            // shows in rasterize(), and the entry then holds a null texture.
            s.ok = true;
        } else if (s.svg && svg == SvgSize::Bad) {
            log::warning("can't load sprite: {} ({}: its size is not a whole number of pixels above 0)",
                         resourcePath, s.file);
        } else if (raster && (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)) {
            log::warning("can't load sprite: {} ({} is {} x {} pixels; at most {} a side is drawn)",
                         resourcePath, s.file, w, h, kMaxImageSide);
        } else if (!s.svg && !raster) {
            log::warning("can't load sprite: {} ({}: not a PNG, JPEG, GIF or BMP picture)", resourcePath,
                         s.file);
        } else if (SDL_Surface* surf = IMG_Load(s.file.c_str())) {
            // Reached by raster files whose header passed and by SVGs without a size. For the
            // latter the size is known only after decoding, so the limit is checked on the
            // surface.
            s.ok = surf->w <= kMaxImageSide && surf->h <= kMaxImageSide;
            if (!s.ok)
                log::warning("can't load sprite: {} ({} is {} x {} pixels; at most {} a side is drawn)",
                             resourcePath, s.file, surf->w, surf->h, kMaxImageSide);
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

std::optional<Vec2> TextureCache::naturalSize(Lookup& memo, std::string_view resourcePath) {
    // A sprite's source is read once and kept, so its size stands for good.
    if (memo.naturalPath != resourcePath) {
        memo.naturalPath = resourcePath;
        memo.natural = naturalSize(resourcePath);
    }
    return memo.natural;
}

std::optional<Vec2> TextureCache::naturalSize(std::string_view resourcePath) {
    const Source& s = source(resourcePath);
    if (!s.ok) return std::nullopt;
    return Vec2(static_cast<float>(s.w), static_cast<float>(s.h));
}

// Runs on worker threads as well, so it may read nothing but the job and its source. The caller
// owns the surface; null means failure, which is logged here for whole sprites but not for parts.
SDL_Surface* TextureCache::rasterize(const Job& job) {
    const Source& s = *job.source;
    if (job.part) return rasterizePart(job);
    SDL_Surface* surf = nullptr;
    if (s.svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(s.file.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, job.w, job.h);
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the
            // load worked.
            SDL_RWclose(rw);
        }
    } else {
        // Raster files ignore the job's size and come at their own.
        surf = IMG_Load(s.file.c_str());
    }
    if (!surf) log::warning("can't load sprite file: {} ({})", s.file, IMG_GetError());
    return surf;
}

// Takes over the surface and frees it even when the upload fails. loads_ counts surfaces that
// arrived, so a failed decode is not counted. Linear scaling smooths the stretch from the stepped
// raster size to the drawn one.
SDL_Texture* TextureCache::finish(SDL_Surface* surf) {
    if (!surf) return nullptr;
    ++loads_;
    SDL_Texture* t = upload(renderer_, surf);
    SDL_FreeSurface(surf);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A failed raster is stored with a null texture, so it is not tried again while the entry lasts.
// The returned pointer survives growth of the map, but not the erasing of its entry.
TextureCache::Entry* TextureCache::entry(const std::string& key, Job job) {
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    if (collecting_) {
        bool noted = false;
        // The same sprite may be asked for many times in one pass; one job per key is enough.
        for (const Job& j : jobs_) noted = noted || j.key == key;
        if (!noted) {
            job.key = key;
            jobs_.push_back(std::move(job));
        }
        return nullptr;
    }
    // The frame of 0 is a placeholder: callers stamp the entry when they hand out its texture.
    return &textures_.emplace(key, Entry{finish(rasterize(job)), 0}).first->second;
}

void TextureCache::beginCollect() {
    collecting_ = true;
}

void TextureCache::loadCollected() {
    collecting_ = false;
    if (jobs_.empty()) return;
    std::atomic<size_t> next{0};
    auto work = [this, &next] {
        // Each index is claimed by one thread, so no two write the same job, and jobs_ keeps its
        // length until all have joined.
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) jobs_[i].surface = rasterize(jobs_[i]);
    };
    // hardware_concurrency() may return 0, hence the floor of 1. Three jobs on a 16-thread machine
    // use 3 threads, this one included, so the pool starts counting at 1.
    size_t threads = std::min<size_t>({jobs_.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> pool;
    for (size_t k = 1; k < threads; ++k) pool.emplace_back(work);
    work();
    // The surfaces may be read only once each worker is done, and the textures are made here
    // because SDL's renderer calls belong on the renderer's thread.
    for (auto& t : pool) t.join();
    for (Job& j : jobs_) {
        textures_.emplace(j.key, Entry{finish(j.surface), frame_});
        j.surface = nullptr;
    }
    jobs_.clear();
}

namespace {
// Shared by all caches and read when a texture is made; textures already made keep their format.
Uint32 g_softwareFormat = SDL_PIXELFORMAT_RGBA32;
}

uint64_t TextureCache::nextEpoch() {
    // Unique across caches: a drawer's lookup kept from a cache since replaced never matches.
    static std::atomic<uint64_t> epochs{0};
    // The first value is 1, so a fresh Lookup, whose epoch is 0, never matches.
    return ++epochs;
}

// coverage() scans RGBA32 and ARGB8888 alone. With another format it reports each texture as
// wholly inked, with no opaque core.
void TextureCache::setSoftwareFormat(Uint32 format) {
    g_softwareFormat = format;
}

Uint32 TextureCache::softwareFormat() {
    return g_softwareFormat;
}

SDL_Texture* TextureCache::upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface) return nullptr;
    SDL_RendererInfo info{};
    bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Texture* t = nullptr;
    if (software) {
        const Uint32 want = g_softwareFormat;
        // No copy is made when the format already fits. In that case rgba is the caller's own
        // surface, which is why it is freed below only if it differs.
        SDL_Surface* rgba =
            surface->format->format == want ? surface : SDL_ConvertSurfaceFormat(surface, want, 0);
        if (rgba) {
            t = SDL_CreateTexture(renderer, want, SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
            if (t && SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
            if (rgba != surface) SDL_FreeSurface(rgba);
        }
    }
    // The normal way for other renderers and the fallback when a streaming texture could not be
    // made or filled. The result has static access, so coverage() does not scan it.
    if (!t) t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Tells a texture's pixels apart from those of one made later at the same address.
        static std::atomic<uintptr_t> serial{0};
        // Counts from 1, leaving 0 to mean a texture that did not come from here.
        SDL_SetTextureUserData(t, reinterpret_cast<void*>(++serial));
    }
    return t;
}

SDL_Texture* TextureCache::get(std::string_view resourcePath, float drawW, float drawH) {
    const Source& s = source(resourcePath);
    if (!s.ok) return nullptr;
    // Stays 0 x 0 for raster files, so one entry serves all drawn sizes. An SVG drawn at 100 x 30
    // gets a key ending in "|112|32".
    int w = 0, h = 0;
    if (s.svg) {
        // Keep the sprite's proportions but follow a stretched draw on the longer axis.
        w = stepUp(std::fabs(drawW));
        h = stepUp(std::fabs(drawH));
    }
    std::string key = std::string(resourcePath) + "|" + std::to_string(w) + "|" + std::to_string(h);
    Entry* e = entry(key, Job{.key = {}, .source = &s, .w = w, .h = h});
    if (!e) return standIn();
    e->lastFrame = frame_;
    return e->texture;
}

// Repeats the last answer when nothing has changed, and otherwise looks the texture up by key and
// refills the memo. null means the sprite can't be loaded or its raster failed.
SDL_Texture* TextureCache::get(Lookup& memo, std::string_view resourcePath, float drawW, float drawH,
                               int pixelW, int pixelH) {
    // A draw that only moves keeps its size (and stays still); its whole-pixel size may step by
    // one as it moves, and an exact raster follows that.
    const bool same = memo.path == resourcePath && memo.drawW == drawW && memo.drawH == drawH;
    const bool samePixels = !memo.exact || (memo.cells[0] == pixelW && memo.cells[1] == pixelH);
    // The first draw at a size sets 0, so with kStillFrames at 3 an exact raster is first wanted
    // on the fourth draw in a row.
    memo.still = same ? memo.still + 1 : 0;
    bool wantExact = memo.still >= kStillFrames;
    // The epoch must match before the entry pointer is followed, as the entry may have been
    // erased. A stepped raster is kept while no exact one is wanted or the allowance is used up.
    if (same && samePixels && memo.epoch == epoch_ && memo.entry &&
        (memo.exact || !wantExact || exactLeft_ <= 0 || exactCount_ >= kMaxExact)) {
        // Without this stamp a texture served from the memo would look idle to endFrame() and be
        // evicted while in use.
        static_cast<Entry*>(memo.entry)->lastFrame = frame_;
        return memo.texture;
    }
    memo.path = resourcePath;
    memo.drawW = drawW;
    memo.drawH = drawH;
    // Cleared first, so that an early return below leaves a memo that sends the next draw through
    // the full lookup.
    memo.entry = nullptr;
    memo.exact = false;
    const Source& s = source(resourcePath);
    if (!s.ok) return memo.texture = nullptr;
    int w = 0, h = 0;
    if (s.svg) {
        // Checked again because an exact raster whose pixel size moved also comes here; with no
        // allowance left it falls back to the stepped size.
        wantExact = wantExact && exactLeft_ > 0 && exactCount_ < kMaxExact;
        auto exact = [](float px, int pixels) {
            return pixels > 0 ? pixels : std::max(1, static_cast<int>(std::lround(std::fabs(px))));
        };
        w = wantExact ? exact(drawW, pixelW) : stepUp(std::fabs(drawW));
        h = wantExact ? exact(drawH, pixelH) : stepUp(std::fabs(drawH));
    }
    std::string key = std::string(resourcePath) + "|" + std::to_string(w) + "|" + std::to_string(h);
    // Must be asked before entry() adds the key: a raster that already exists costs none of the
    // allowance.
    const bool known = textures_.count(key) != 0;
    Entry* e = entry(key, Job{.key = {}, .source = &s, .w = w, .h = h});
    if (!e) return memo.texture = standIn();
    if (wantExact && !known) {
        --exactLeft_;
        ++exactCount_;
        e->exact = true;
    }
    e->lastFrame = frame_;
    memo.entry = e;
    memo.epoch = epoch_;
    memo.exact = s.svg && wantExact;
    memo.cells[0] = pixelW, memo.cells[1] = pixelH;
    return memo.texture = e->texture;
}

void TextureCache::dropExactSizes() {
    if (exactCount_ == 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.exact) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    exactCount_ = 0;
    // Lookups may point to the entries just erased; the new epoch makes each of them look up
    // afresh.
    epoch_ = nextEpoch();
}

SDL_Texture* TextureCache::getPart(std::string_view resourcePath, float drawW, float drawH,
                                   const Rect& wantUv, Rect& gotUv) {
    const Source& s = source(resourcePath);
    if (!s.ok || !s.svg) return nullptr;
    int cells[4];
    return part(s, resourcePath, stepUp(std::fabs(drawW)), stepUp(std::fabs(drawH)), wantUv, gotUv, nullptr,
                cells);
}

SDL_Texture* TextureCache::getPart(Lookup& memo, std::string_view resourcePath, float drawW, float drawH,
                                   const Rect& wantUv, Rect& gotUv, float left, float top) {
    const bool same = memo.path == resourcePath && memo.drawW == drawW && memo.drawH == drawH;
    memo.still = same ? memo.still + 1 : 0;
    const Source& s = source(resourcePath);
    if (!s.ok || !s.svg) return nullptr;
    // A drawer already on exact pieces at this size keeps them even when the allowance is spent,
    // so exactLeft_ can drop below zero. The tests therefore compare with > 0 or <= 0, not with
    // equality.
    bool exact =
        memo.still >= kStillFrames && (same && memo.exact ? true : exactLeft_ > 0 && exactCount_ < kMaxExact);
    int w = exact ? std::max(1, static_cast<int>(std::lround(std::fabs(drawW)))) : stepUp(std::fabs(drawW));
    int h = exact ? std::max(1, static_cast<int>(std::lround(std::fabs(drawH)))) : stepUp(std::fabs(drawH));
    int cells[4];
    Entry* made = nullptr;
    const float place[4] = {left, top, std::fabs(drawW), std::fabs(drawH)};
    SDL_Texture* t = part(s, resourcePath, w, h, wantUv, gotUv, &made, cells, exact ? place : nullptr);
    // Charged when the piece is new and covers other cells than last time. A move that merely
    // changes the output size of the same cells is not charged.
    if (made && exact && !made->exact && !(same && memo.exact && std::equal(cells, cells + 4, memo.cells))) {
        made->exact = true;
        --exactLeft_;
        ++exactCount_;
    }
    memo.path = resourcePath;
    memo.drawW = drawW;
    memo.drawH = drawH;
    memo.exact = exact;
    memo.entry = nullptr;  // get()'s kept entry is not this one
    std::copy(cells, cells + 4, memo.cells);
    return t;
}

SDL_Texture* TextureCache::part(const Source& s, std::string_view resourcePath, int w, int h,
                                const Rect& wantUv, Rect& gotUv, Entry** made, int cells[4],
                                const float* place) {
    constexpr int kCell = 64;  // pixels of the whole raster
    auto cellDown = [](float px, int limit) {
        int v = static_cast<int>(std::floor(px / kCell)) * kCell;
        return v < 0 ? 0 : v > limit ? limit : v;
    };
    auto cellUp = [](float px, int limit) {
        int v = static_cast<int>(std::ceil(px / kCell)) * kCell;
        return v < 0 ? 0 : v > limit ? limit : v;
    };
    // With w at 1024 and wantUv running from 0.3 to 0.5, pixels 307.2 to 512 widen to 256 to 512,
    // so gotUv starts at 0.25 and is 0.25 wide. The limit matters at the far edge, as w need not
    // be a multiple of 64.
    int x0 = cellDown(wantUv.x * w, w), x1 = cellUp(wantUv.xMax() * w, w);
    int y0 = cellDown(wantUv.y * h, h), y1 = cellUp(wantUv.yMax() * h, h);
    // Filled before the first return, because getPart() copies the cells into the memo even when
    // it gets null.
    cells[0] = x0, cells[1] = y0, cells[2] = x1, cells[3] = y1;
    if (x1 <= x0 || y1 <= y0) return nullptr;
    int outW = 0, outH = 0;
    if (place) {
        // The piece's whole pixels on screen, as the draw will snap its edges.
        auto px = [](float origin, int cell, int of, float size) {
            return std::round(origin + static_cast<float>(cell) / static_cast<float>(of) * size);
        };
        // Rounding the edges, not the width, makes neighbouring pieces meet. With left 0.3, a
        // drawn width of 300.4 and w at 300, cells 64 to 300 land on 64 and 301: 237 pixels, not
        // 236.
        outW = static_cast<int>(px(place[0], x1, w, place[2]) - px(place[0], x0, w, place[2]));
        outH = static_cast<int>(px(place[1], y1, h, place[3]) - px(place[1], y0, h, place[3]));
        if (outW <= 0 || outH <= 0) outW = outH = 0;
    }
    // The output size is part of the key because a shift of the sprite can change it by a pixel,
    // and that needs its own raster.
    std::string key = std::string(resourcePath) + "|" + std::to_string(w) + "|" + std::to_string(h) + "|" +
                      std::to_string(x0) + "|" + std::to_string(y0) + "|" + std::to_string(x1) + "|" +
                      std::to_string(y1) + "|" + std::to_string(outW) + "|" + std::to_string(outH);
    Entry* e = entry(key, Job{.key = {},
                              .source = &s,
                              .w = w,
                              .h = h,
                              .part = true,
                              .x0 = x0,
                              .y0 = y0,
                              .x1 = x1,
                              .y1 = y1,
                              .outW = outW,
                              .outH = outH});
    // On a null return gotUv and made are left as they were, so the caller must test the texture
    // before using gotUv.
    if (e && !e->texture) return nullptr;
    if (e) e->lastFrame = frame_;
    if (made) *made = e;
    gotUv = {static_cast<float>(x0) / static_cast<float>(w), static_cast<float>(y0) / static_cast<float>(h),
             static_cast<float>(x1 - x0) / static_cast<float>(w),
             static_cast<float>(y1 - y0) / static_cast<float>(h)};
    return e ? e->texture : standIn();
}

SDL_Surface* TextureCache::rasterizePart(const Job& job) {
    const Source& s = *job.source;
    int w = job.w, h = job.h, x0 = job.x0, y0 = job.y0, x1 = job.x1, y1 = job.y1;
    // Only the plain root tag our art carries is rewritten: the same picture with its view box
    // narrowed to the part.
    std::ifstream in(s.file, std::ios::binary);
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(s.w) +
                       "\" height=\"" + std::to_string(s.h) + "\" viewBox=\"0 0 " + std::to_string(s.w) +
                       " " + std::to_string(s.h) + "\">";
    // The file must begin with exactly this text, attribute order and spacing included. An XML
    // declaration in front is enough to refuse it, and getPart() then gives null.
    if (doc.compare(0, root.size(), root) != 0) return nullptr;
    // Picture units per raster pixel. A sprite 100 wide rastered at 400 has kx = 0.25, so cells 64
    // to 128 become a view box from 16, 16 wide.
    float kx = static_cast<float>(s.w) / static_cast<float>(w),
          ky = static_cast<float>(s.h) / static_cast<float>(h);
    char tag[256];
    std::snprintf(
        tag, sizeof tag,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"%g %g %g %g\">",
        (x1 - x0) * kx, (y1 - y0) * ky, x0 * kx, y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky);
    doc.replace(0, root.size(), tag);
    SDL_Surface* surf = nullptr;
    // The stream reads straight from doc without a copy, so doc must stay unchanged until the
    // stream is closed.
    if (SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()))) {
        surf = IMG_LoadSizedSVG_RW(rw, job.outW > 0 ? job.outW : x1 - x0, job.outH > 0 ? job.outH : y1 - y0);
        SDL_RWclose(rw);
    }
    return surf;
}

// One wholly transparent pixel, made on first need and shared until clear(). It does not pass
// through finish(), so loads_ leaves it out.
SDL_Texture* TextureCache::standIn() {
    if (!standIn_) {
        SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (blank) {
            SDL_FillRect(blank, nullptr, 0);
            standIn_ = upload(renderer_, blank);
            SDL_FreeSurface(blank);
        }
    }
    return standIn_;
}

namespace {
bool allOpaque(const Uint8* pixels, int pitch, const SDL_Rect& r) {
    // An empty rect would count as opaque; findCore() tests the size before it calls this.
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint8* a = pixels + static_cast<ptrdiff_t>(y) * pitch + r.x * 4 + 3;
        for (int x = 0; x < r.w; ++x)
            if (a[4 * x] != 255) return false;
    }
    return true;
}

// The opaque run of one row or column through the middle, both ways from the centre.
std::pair<int, int> opaqueRun(const Uint8* pixels, int pitch, int n, int fixed, bool row) {
    auto alpha = [&](int i) {
        return row ? pixels[static_cast<ptrdiff_t>(fixed) * pitch + i * 4 + 3]
                   : pixels[static_cast<ptrdiff_t>(i) * pitch + fixed * 4 + 3];
    };
    int c = n / 2;
    // A centre texel that is not opaque gives an empty run, which leaves findCore() with no core.
    if (alpha(c) != 255) return {0, 0};
    int lo = c, hi = c + 1;
    while (lo > 0 && alpha(lo - 1) == 255) --lo;
    while (hi < n && alpha(hi) == 255) ++hi;
    // Half open: hi is one past the last opaque texel, so hi - lo is the length.
    return {lo, hi};
}

// Starts from the opaque runs through the middle and shrinks towards the centre until every
// texel inside is opaque (rounded corners and outlines cost a few steps); gives up after eight.
SDL_Rect findCore(const Uint8* pixels, int pitch, int w, int h) {
    if (w < 8 || h < 8) return {0, 0, 0, 0};
    auto [x0, x1] = opaqueRun(pixels, pitch, w, h / 2, true);
    auto [y0, y1] = opaqueRun(pixels, pitch, h, w / 2, false);
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    for (int step = 0; step < 8 && r.w > 0 && r.h > 0; ++step) {
        if (allOpaque(pixels, pitch, r)) return r;
        // Each side moves in by a sixteenth, at least one texel: 160 x 80 becomes 140 x 70, with
        // its corner moved by 10 and 5.
        int dx = std::max(1, r.w / 16), dy = std::max(1, r.h / 16);
        r = {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
    }
    return {0, 0, 0, 0};
}
}  // namespace

SDL_Rect TextureCache::inkBox(SDL_Texture* tex) {
    return coverage(tex).ink;
}

SDL_Rect TextureCache::opaqueCore(SDL_Texture* tex) {
    return coverage(tex).core;
}

// The result is remembered by serial on the first scan, so later changes to a texture's pixels go
// unnoticed. The reference may be to scratch_, which a later call overwrites; inkBox() and
// opaqueCore() copy out of it at once.
const TextureCache::Coverage& TextureCache::coverage(SDL_Texture* tex) {
    auto serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex));
    // A draw asks twice in a row (its ink, then its core).
    if (serial && serial == lastCoverageSerial_) return *lastCoverage_;
    if (serial)
        if (auto it = ink_.find(serial); it != ink_.end()) {
            lastCoverageSerial_ = serial, lastCoverage_ = &it->second;
            return it->second;
        }
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_QueryTexture(tex, &format, &access, &w, &h);
    // The answer for textures that can't be scanned or locked: all ink, no core. It is not
    // remembered.
    scratch_ = {{0, 0, w, h}, {0, 0, 0, 0}};
    void* pixels = nullptr;
    int pitch = 0;
    // Both formats ours are made in keep alpha in the fourth byte.
    if (serial && access == SDL_TEXTUREACCESS_STREAMING &&
        (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888) &&
        SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
        const auto* px = static_cast<const Uint8*>(pixels);
        // Starts inside out, so the first inked texel sets both ends. Ink at (3, 2) and (5, 4)
        // gives {3, 2, 3, 3}; with none, x1 stays below x0 and the box is empty.
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = px + static_cast<ptrdiff_t>(y) * pitch + 3;
            for (int x = 0; x < w; ++x)
                if (row[4 * x]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
                }
        }
        Coverage c{x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0},
                   findCore(px, pitch, w, h)};
        SDL_UnlockTexture(tex);
        // Serials are never reused, so entries of textures gone only take room: start afresh now and then.
        if (ink_.size() > 4 * kKeepEntries) ink_.clear();
        // Comes after the possible clear above, which would have left lastCoverage_ dangling.
        lastCoverage_ = &ink_.emplace(serial, c).first->second;
        lastCoverageSerial_ = serial;
        return *lastCoverage_;
    }
    return scratch_;
}

void TextureCache::endFrame() {
    ++frame_;
    exactLeft_ = kExactPerFrame;
    if (textures_.size() <= kKeepEntries) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The count has already moved on, so a texture drawn this frame is 1 old here and one goes
        // at 301.
        if (frame_ - it->second.lastFrame > kIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            exactCount_ -= it->second.exact ? 1 : 0;
            // Moved with each erased entry, since some drawer's lookup may still point to it.
            epoch_ = nextEpoch();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
