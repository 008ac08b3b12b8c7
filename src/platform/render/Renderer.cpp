#include "platform/render/Renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/PixelCopy.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/AtomicFile.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
// The renderer opened last; close() clears it only if it still points to the one closing.
Renderer* g_current = nullptr;
// Shared by all renderers, so a generation number taken from one is not reused by another.
uint64_t g_generation = 0;

// One thing to draw in the world: exactly one of `sprite` and `canvas` is set, and draw() tests
// `sprite` to tell which.
struct WorldItem {
    int layer;
    int order;
    size_t index;  // hierarchy order
    const SpriteRenderer* sprite;
    const Canvas* canvas;
};

void collect(const SceneNode& n, bool insideCanvas, size_t& index, std::vector<Renderer::Drawable>& out) {
    if (!n.activeInHierarchy() || n.isDestroyed()) return;
    size_t here = index++;
    for (auto& c : n.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* s = componentCast<const SpriteRenderer>(c.get())) {
            out.push_back({here, s, nullptr});
        } else if (auto* cv = componentCast<const Canvas>(c.get()); cv && !insideCanvas) {
            insideCanvas = true;  // a canvas inside a canvas is part of it
            out.push_back({here, nullptr, cv});
        }
    }
    for (auto& ch : n.children()) collect(*ch, insideCanvas, index, out);
}

void drawWorldItem(const WorldItem& it, DrawContext& ctx, const Camera& cam) {
    if (it.sprite)
        it.sprite->draw(ctx, cam);
    else
        UiLayout::drawCanvas(*it.canvas, ctx, &cam);
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5, which lround takes to 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
}
}  // namespace

Renderer* Renderer::current() {
    return g_current;
}

Renderer::~Renderer() {
    close();
}

bool Renderer::open(const RendererOptions& o, std::string* error) {
    close();
    auto fail = [&](const std::string& what) {
        std::string msg = what + ": " + SDL_GetError();
        log::error("{}", msg);
        if (error) *error = msg;
        close();
        return false;
    };
    uint32_t want = o.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(want) != 0) return fail("can't start SDL");
    initedSubsystems_ = want;
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) log::warning("PNG support missing: {}", IMG_GetError());
    int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
    if (o.headless) {
        if (!createHeadless(w, h, error)) return false;
    } else {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // Input drives mouse button 0 from touches
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail("can't open the window");
        Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // Without a graphics device GL can only run on the CPU: trying it first costs a good part
        // of the time to the first picture, only to be thrown away.
        const bool gpu = hasGraphicsDevice();
        sdl_ = gpu ? SDL_CreateRenderer(window_, -1, flags) : nullptr;
        if (!gpu || (sdl_ && drawsOnTheCpu(sdl_))) {
            // Without a graphics card our own blender is several times cheaper than a software GL
            // driver or SDL's generic blitter: draw off-screen and copy the frame to the window.
            log::info("no graphics acceleration; drawing in software");
            if (sdl_) SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
            // The copy goes straight to the window (shared memory on X11), not through GL again.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!createOnWindow(error)) {
                close();
                return false;
            }
        } else {
            if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!sdl_) return fail("can't create a renderer");
            generation_ = ++g_generation;
            textures_ = std::make_unique<TextureCache>(sdl_);
        }
    }
    updateOutputSize();
    g_current = this;
    return true;
}

bool Renderer::hasGraphicsDevice() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
#if !defined(__linux__)
    return true;  // no such folder to look in: let the driver say
#else
    return false;
#endif
}

// Needs the GL context that creating a GL renderer leaves current. Whatever can't be determined
// counts as hardware, which keeps the renderer just made.
bool Renderer::drawsOnTheCpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // Looked up at run time, so the program needs no link to a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    std::string n = name;
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos || n.find("swrast") != std::string::npos;
}

bool Renderer::createOnWindow(std::string* error) {
    // Blended straight into the window's own pixels when they are laid out as ours are (bytes
    // B, G, R and alpha or padding: X11's and most desktops' format), with textures made in that
    // order too. Nothing to copy then; only the changed rects are handed to the window system.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    const Uint32 f = shown && shown->format ? shown->format->format : 0;
    if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888) {
        TextureCache::setSoftwareFormat(SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(shown);
        if (sdl_) {
            surface_ = shown;
            ownsSurface_ = false;
            generation_ = ++g_generation;
            textures_ = std::make_unique<TextureCache>(sdl_);
            return true;
        }
    }
    // Any other layout: drawn off-screen and copied over.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return createHeadless(w, h, error);
}

bool Renderer::createHeadless(int w, int h, std::string* error) {
    TextureCache::setSoftwareFormat(SDL_PIXELFORMAT_RGBA32);
    ownsSurface_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!surface_ || !sdl_) {
        std::string msg = std::string("can't create the off-screen renderer: ") + SDL_GetError();
        log::error("{}", msg);
        if (error) *error = msg;
        destroyRenderer();
        return false;
    }
    generation_ = ++g_generation;
    textures_ = std::make_unique<TextureCache>(sdl_);
    return true;
}

void Renderer::destroyRenderer() {
    // The lists may hold textures of this renderer, to be destroyed while it lives.
    list_->reset(0, 0);
    previous_->reset(0, 0);
    textures_.reset();  // textures belong to the renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    generation_ = ++g_generation;
    drewFrame_ = false;
}

// Can be called repeatedly, since each member is reset once released. SDL counts subsystem starts,
// so exactly the flags that were started are given back.
void Renderer::close() {
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (initedSubsystems_) SDL_QuitSubSystem(initedSubsystems_);
    initedSubsystems_ = 0;
    lastScene_ = nullptr;
    if (g_current == this) g_current = nullptr;
}

// An unchanged size returns early, because a new surface costs every cached texture.
void Renderer::resize(int w, int h) {
    if (!surface_ || window_ || w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
    destroyRenderer();
    if (createHeadless(w, h, nullptr)) updateOutputSize();
}

void Renderer::updateOutputSize() {
    if (window_ && surface_) {
        // Drawn off-screen for a window: the picture follows the window's size.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0 && (ww != surface_->w || wh != surface_->h)) {
            destroyRenderer();
            createOnWindow(nullptr);
        }
    }
    if (!sdl_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    float scale = 1.0f;
    if (window_ && !surface_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0) scale = static_cast<float>(w) / static_cast<float>(ww);
    }
    width_ = w;
    height_ = h;
    Screen::setSize(w, h, scale);
}

void Renderer::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e, handler);
}

void Renderer::waitEvents(int timeoutMs, const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    // The wait takes this event off the queue, so it is dispatched here before the rest are
    // drained.
    if (SDL_WaitEventTimeout(&e, timeoutMs)) dispatch(e, handler);
    pollEvents(handler);
}

// Asks for the window's own mode first, then for the current mode of the display it is on; SDL
// reports a rate of 0 when it is unspecified.
int Renderer::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) {
        int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    }
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Reads what the renderer was actually given, not what the options asked for. Frames copied from
// surface_ bypass SDL_RenderPresent, so they count as unsynchronised.
bool Renderer::vsync() const {
    SDL_RendererInfo info{};
    return sdl_ && window_ && !surface_ && SDL_GetRendererInfo(sdl_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

void Renderer::dispatch(const SDL_Event& e, const std::function<void(const SDL_Event&)>& handler) {
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        updateOutputSize();
    // The window system lost what was shown (the window was covered or mapped again): the last
    // frame, whole, once more. Nothing needs drawing for it.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && window_ && surface_ &&
        drewFrame_)
        presentAll();
    if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
        // The GPU dropped our textures: reload sprites, and let texts rebuild theirs.
        if (textures_) textures_->clear();
        generation_ = ++g_generation;
    }
    Input::handleEvent(e);
    if (handler) handler(e);
}

void Renderer::record(Scene& scene, DrawList& list, bool gatherOnly) {
    updateOutputSize();
    list.reset(width_, height_);
    DrawContext ctx(sdl_, textures_.get(), height_, generation_, surface_);
    ctx.setCollecting(gatherOnly);
    ctx.record(&list);

    // What draws, found again only when the tree changed; layers, orders and canvas modes are
    // fields, read every frame.
    if (drawablesScene_ != &scene || drawablesVersion_ != SceneNode::treeVersion()) {
        drawables_.clear();
        size_t index = 0;
        for (auto& r : scene.roots()) collect(*r, false, index, drawables_);
        drawablesScene_ = &scene;
        drawablesVersion_ = SceneNode::treeVersion();
    }
    std::vector<WorldItem> world;
    std::vector<std::pair<size_t, const Canvas*>> screen;
    for (const Drawable& d : drawables_) {
        if (d.sprite)
            world.push_back({d.sprite->sortingLayer(), d.sprite->sortingOrder, d.index, d.sprite, nullptr});
        else if (d.canvas->renderMode == CanvasRenderMode::World)
            world.push_back({d.canvas->sortingLayer(), d.canvas->sortingOrder, d.index, nullptr, d.canvas});
        else
            screen.push_back({d.index, d.canvas});
    }
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    // A layer that a shown screen canvas draws over itself is left out of the world's pass.
    uint32_t overlaid = 0;
    for (auto& [i, cv] : screen)
        if (int layer = cv->overlayLayer(); layer >= 0) overlaid |= 1u << layer;

    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && c->scene() == &scene) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // A first camera that paints the whole output opaque leaves nothing of the black to show.
    bool covered = false;
    if (!cams.empty() && cams.front()->clearFlags == CameraClear::SolidColor &&
        byte(cams.front()->backgroundColor.a) == 255) {
        Rect r = cams.front()->pixelRect();
        covered = r.x <= 0 && r.y <= 0 && r.xMax() >= static_cast<float>(width_) &&
                  r.yMax() >= static_cast<float>(height_);
    }
    if (!covered)
        ctx.clearRect({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, Color::black());
    for (Camera* cam : cams) {
        Rect r = cam->pixelRect();
        ctx.pushClip(r);
        if (cam->clearFlags == CameraClear::SolidColor) ctx.clearRect(r, cam->backgroundColor);
        for (auto& it : world) {
            if (!cam->drawsLayer(it.layer) || (overlaid >> it.layer & 1u)) continue;
            drawWorldItem(it, ctx, *cam);
        }
        ctx.popClip();
    }
    std::stable_sort(screen.begin(), screen.end(),
                     [](auto& a, auto& b) { return a.second->sortOrder < b.second->sortOrder; });
    for (auto& [i, cv] : screen) {
        UiLayout::drawCanvas(*cv, ctx, nullptr);
        const int layer = cv->overlayLayer();
        if (layer < 0 || !(overlaid >> layer & 1u)) continue;
        for (Camera* cam : cams) {
            if (!cam->drawsLayer(layer)) continue;
            ctx.pushClip(cam->pixelRect());
            for (auto& it : world)
                if (it.layer == layer) drawWorldItem(it, ctx, *cam);
            ctx.popClip();
        }
        overlaid &= ~(1u << layer);  // drawn once, over the first canvas that asks for it
    }
    lastDrawCalls_ = ctx.drawCalls();
}

void Renderer::paint(const DrawList& list, const std::vector<SDL_Rect>& rects) {
    DrawContext ctx(sdl_, textures_.get(), height_, generation_, surface_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    for (const SDL_Rect& r : rects) list.paint(ctx, r);
    ctx.noteSdlDraw();
    SDL_RenderSetClipRect(sdl_, nullptr);
}

uint64_t Renderer::cameraKey(Scene& scene, uint64_t& zoom) const {
    // Whatever moves the view moves every draw of the world: no use comparing them one by one.
    uint64_t h = 0x84222325CBF29CE4ull;
    zoom = h;
    auto mix = [](uint64_t& k, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        k = (k ^ bits) * 0x100000001B3ull;
    };
    for (Camera* c : Camera::allCameras()) {
        if (!c->isActiveAndEnabled() || c->scene() != &scene) continue;
        Affine2D m = c->worldToScreen();
        Rect r = c->pixelRect();
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.w, r.h, c->depth}) mix(h, v);
        for (float v : {m.a, m.b, m.c, m.d}) mix(zoom, v);
    }
    return h;
}

void Renderer::render(Scene& scene) {
    if (!sdl_) return;
    bool whole = !tracking_ || !drewFrame_ || lastScene_ != &scene;
    if (!drewFrame_ || lastScene_ != &scene) {
        // A scene's first frame needs most of its sprites: rasterise them side by side first.
        textures_->beginCollect();
        record(scene, *previous_, true);
        textures_->loadCollected();
    }
    lastScene_ = &scene;
    std::swap(list_, previous_);
    record(scene, *list_);
    uint64_t zoom = 0;
    uint64_t cams = cameraKey(scene, zoom);
    whole = whole || cams != cameraKey_;
    cameraKey_ = cams;
    if (zoom != zoomKey_ || width_ != rasterW_ || height_ != rasterH_) textures_->dropExactSizes();
    zoomKey_ = zoom, rasterW_ = width_, rasterH_ = height_;
    if (whole)
        damage_.damageAll(width_, height_);
    else
        damage_.compare(*previous_, *list_);
    // A window drawn by the graphics card gets a whole new picture, or none.
    if (!surface_ && !damage_.empty()) damage_.damageAll(width_, height_);
    drewFrame_ = true;
    if (!damage_.empty()) {
        paint(*list_, damage_.rects());
        if (window_ && surface_)
            present(damage_.rects());
        else
            SDL_RenderPresent(sdl_);
    }
    textures_->endFrame();
}

void Renderer::repaintAll() {
    if (!sdl_ || !drewFrame_) return;
    paint(*list_, {SDL_Rect{0, 0, width_, height_}});
}

void Renderer::present(const std::vector<SDL_Rect>& rects) {
    SDL_RenderFlush(sdl_);
    if (!ownsSurface_) {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    if (shown->w != surface_->w || shown->h != surface_->h) {
        presentAll();
        return;
    }
    for (const SDL_Rect& r : rects)
        if (!copyRgbaToBgra(surface_, shown, &r)) {
            SDL_Rect to = r;
            SDL_BlitSurface(surface_, &r, shown, &to);
        }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void Renderer::presentAll() {
    SDL_RenderFlush(sdl_);
    if (!ownsSurface_) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    if (!copyRgbaToBgra(surface_, shown)) SDL_BlitSurface(surface_, nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(window_);
}

SDL_Surface* Renderer::capture() {
    if (!sdl_ || !drewFrame_) return nullptr;
    if (surface_) {
        SDL_RenderFlush(sdl_);
        return SDL_DuplicateSurface(surface_);
    }
    // A presented window buffer is undefined, so paint the frame once more and read it back.
    paint(*list_, {SDL_Rect{0, 0, width_, height_}});
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (out && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

bool Renderer::screenshot(const std::filesystem::path& file) {
    SDL_Surface* s = capture();
    if (!s) {
        log::error("screenshot {}: no frame to capture", file.string());
        return false;
    }
    // Encoded in memory first, then written whole and private (a shared picture is the player's
    // choice, not the folder's). Room for the picture stored uncompressed, and then some.
    std::vector<unsigned char> png(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4 +
                                   static_cast<size_t>(s->h) + 65536);
    // The stream can't grow, so the buffer must hold the worst case: 540 x 960 gives 2,073,600
    // bytes of pixels, 960 for one filter byte per row and 65,536 spare, 2,140,096 in all.
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    int rc = rw ? IMG_SavePNG_RW(s, rw, 0) : -1;
    // The write position is the PNG's length. The 0 passed to IMG_SavePNG_RW keeps the stream open
    // so that it can still be asked.
    Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) {
        log::error("screenshot {}: {}", file.string(), IMG_GetError());
        return false;
    }
    std::string error;
    if (!AtomicFile::write(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), static_cast<size_t>(size)),
            &error)) {
        log::error("screenshot {}: {}", file.string(), error);
        return false;
    }
    return true;
}

std::optional<Color> Renderer::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !drewFrame_) return std::nullopt;
    // Without surface_, each call redraws and reads back a whole frame into a temporary that is
    // freed below; surface_ itself is read in place and must not be freed.
    bool own = surface_ == nullptr;
    if (!own) SDL_RenderFlush(sdl_);
    SDL_Surface* s = own ? capture() : surface_;
    if (!s) return std::nullopt;
    Uint8 r, g, b, a;
    SDL_LockSurface(s);
    // Both possible surfaces are RGBA32, four bytes a pixel: with a pitch of 2160, pixel (3, 2)
    // starts at byte 2 * 2160 + 3 * 4 = 4332.
    Uint32 px = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    SDL_UnlockSurface(s);
    if (own) SDL_FreeSurface(s);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
