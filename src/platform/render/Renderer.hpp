#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Vec.hpp"
#include "platform/render/DamageTracker.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/scene/Scene.hpp"

namespace engine {

class Canvas;
class SpriteRenderer;

struct RendererOptions {
    std::string title = "Snoutville Stars";
    int width = 540;  // portrait by default
    int height = 960;
    // No window: a software renderer draws into an off-screen RGBA surface of the given size.
    bool headless = true;
    bool vsync = true;
};

// The window (or the off-screen surface) and the frame's drawing: every enabled camera in depth
// order, each drawing the world's sprites and world-space canvases sorted by layer, order and
// hierarchy, then the screen-space canvases in canvas order, each followed by the world layer it
// overlays, if any. One renderer is current at a time.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();

    bool open(const RendererOptions& options, std::string* error = nullptr);
    void close();
    bool isOpen() const { return sdl_ != nullptr; }
    bool headless() const { return surface_ && !window_; }
    SDL_Window* window() const { return window_; }
    void setTitle(const std::string& t) {
        if (window_) SDL_SetWindowTitle(window_, t.c_str());
    }
    // Whether frames are drawn by our own blender into an off-screen picture (headless, or a
    // window without graphics acceleration).
    bool software() const { return surface_ != nullptr; }

    // Output size in pixels (the window's drawable size on high-DPI displays).
    int width() const { return width_; }
    int height() const { return height_; }
    // Headless only: a new surface of another size (windows follow their own size).
    void resize(int width, int height);

    // Hands every pending SDL event to `handler` after feeding the pointer ones to Input and
    // tracking window resizes.
    void pollEvents(const std::function<void(const SDL_Event&)>& handler);
    // Sleeps until an event arrives or `timeoutMs` pass, then hands over every pending event.
    void waitEvents(int timeoutMs, const std::function<void(const SDL_Event&)>& handler);
    // The refresh rate of the window's display in Hz; 0 when unknown.
    int refreshRate() const;
    // Whether presenting a frame waits for the display.
    bool vsync() const;

    // Draws the scene where it differs from the last frame, and presents only that; a frame
    // that changes nothing draws and presents nothing.
    void render(Scene& scene);
    // Off: every frame is painted whole (for measuring a full frame, and for tracking down a
    // drawing fault).
    void setDamageTracking(bool on) { tracking_ = on; }
    // The rects the last render() painted (top-left pixels); empty when it painted nothing.
    const std::vector<SDL_Rect>& lastDamage() const { return damage_.rects(); }
    // Paints the last frame again, whole, from its draws (what a frame without damage tracking
    // would have painted). Presents nothing.
    void repaintAll();
    // A PNG of the last frame.
    bool screenshot(const std::filesystem::path& file);
    // A pixel of the last frame, top-left origin; absent outside the frame or with no frame.
    std::optional<Color> pixel(int x, int y);

    // The picture our own blender draws into (headless, or a window without acceleration).
    const SDL_Surface* picture() const { return surface_; }
    TextureCache& textures() { return *textures_; }
    // A sprite or an outermost canvas of the scene, in hierarchy order.
    struct Drawable {
        size_t index;
        const SpriteRenderer* sprite;
        const Canvas* canvas;
    };
    SDL_Renderer* sdl() const { return sdl_; }
    // Changes whenever the SDL renderer is recreated, so holders of textures know to drop them.
    uint64_t generation() const { return generation_; }
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    bool createHeadless(int w, int h, std::string* error);
    // Our own blender for a window without acceleration.
    bool createOnWindow(std::string* error);
    // SDL's own software renderer, or GL on a software rasteriser.
    static bool drawsOnTheCpu(SDL_Renderer* r);
    // Whether the machine has a graphics device GL could use (a DRM node on Linux).
    static bool hasGraphicsDevice();
    void present(const std::vector<SDL_Rect>& rects);
    void presentAll();
    void destroyRenderer();
    void updateOutputSize();
    void dispatch(const SDL_Event& e, const std::function<void(const SDL_Event&)>& handler);
    // Writes the frame's draws into `list` without painting them.
    void record(Scene& scene, DrawList& list, bool gatherOnly = false);
    void paint(const DrawList& list, const std::vector<SDL_Rect>& rects);
    // A key of every camera's view; `zoom` receives one of their scales alone.
    uint64_t cameraKey(Scene& scene, uint64_t& zoom) const;
    SDL_Surface* capture();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool ownsSurface_ = true;  // false: the window's own surface, SDL's to free
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    Scene* lastScene_ = nullptr;
    bool drewFrame_ = false;
    bool tracking_ = true;
    // This frame's draws and the last frame's, swapped every frame.
    std::unique_ptr<DrawList> list_ = std::make_unique<DrawList>(), previous_ = std::make_unique<DrawList>();
    DamageTracker damage_;
    uint64_t cameraKey_ = 0, zoomKey_ = 0;
    int rasterW_ = 0, rasterH_ = 0;
    std::vector<Drawable> drawables_;
    const Scene* drawablesScene_ = nullptr;
    uint64_t drawablesVersion_ = ~uint64_t{0};
    int lastDrawCalls_ = 0;
    uint32_t initedSubsystems_ = 0;
};

}  // namespace engine
