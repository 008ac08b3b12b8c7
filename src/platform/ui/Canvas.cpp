/*
 * Registers the canvas component with the layout loader and works out how its root box maps to the
 * screen. The loader's parsers turn layout words into modes and accept only known sorting layers;
 * the layer getters later turn the stored names into indices. Each canvas adds itself to a shared
 * list on construction and leaves it on destruction, and all() exposes that list. rootFrame()
 * builds on scaleFactor() in screen mode, and on a camera and the node's own transform in world
 * mode.
 */
#include "platform/ui/Canvas.hpp"

#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
using Parser = std::function<void(Canvas&, const Json&, LoadContext&)>;

// The mode is assigned only for a recognised word; the other branches report through ctx.
void parseMode(Canvas& c, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected \"screen\" or \"world\"");
    if (s == "screen")
        c.renderMode = CanvasRenderMode::Screen;
    else if (s == "world")
        c.renderMode = CanvasRenderMode::World;
    else
        ctx.fail("unknown render mode '" + s + "'");
}

void parseScale(Canvas& c, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected \"expand\" or \"match\"");
    if (s == "expand")
        c.scaleMode = CanvasScaleMode::Expand;
    else if (s == "match")
        c.scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    else
        ctx.fail("unknown scale mode '" + s + "'");
}

void parseLayer(Canvas& c, const Json& v, LoadContext& ctx) {
    // The type test must come first, because get<std::string>() throws on a value that isn't a
    // string.
    if (!v.is_string() || !SortingLayer::exists(v.get<std::string>()))
        return ctx.fail("unknown sorting layer " + v.dump());
    c.sortingLayerName = v.get<std::string>();
}

void parseOverlay(Canvas& c, const Json& v, LoadContext& ctx) {
    if (!v.is_string() || !SortingLayer::exists(v.get<std::string>()))
        return ctx.fail("unknown sorting layer " + v.dump());
    c.overlayLayerName = v.get<std::string>();
}

const bool registered = ComponentRegistry::instance()
                            .add<Canvas>("Canvas")
                            .field("renderMode", Parser(parseMode))
                            .field("sortOrder", &Canvas::sortOrder)
                            .field("referenceResolution", &Canvas::referenceResolution)
                            .field("scaleMode", Parser(parseScale))
                            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                            .field("sortingLayer", Parser(parseLayer))
                            .field("sortingOrder", &Canvas::sortingOrder)
                            .field("overlayLayer", Parser(parseOverlay))
                            .done();
}  // namespace

namespace {
// A function-local static is built on first use, so the list exists even for a canvas constructed
// during static initialisation.
std::vector<const Canvas*>& registry() {
    static std::vector<const Canvas*> list;
    return list;
}
}  // namespace

Canvas::Canvas() {
    registry().push_back(this);
}

Canvas::~Canvas() {
    auto& list = registry();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) {
            // The last entry fills the gap, so removal shifts nothing but the list doesn't keep
            // creation order.
            list[i] = list.back();
            list.pop_back();
            break;
        }
}

const std::vector<const Canvas*>& Canvas::all() {
    return registry();
}

int Canvas::sortingLayer() const {
    return SortingLayer::index(sortingLayerName);
}

// -1 means no overlay layer: in world mode, or when no name is set.
int Canvas::overlayLayer() const {
    return renderMode == CanvasRenderMode::Screen && !overlayLayerName.empty()
               ? SortingLayer::index(overlayLayerName)
               : -1;
}

float Canvas::scaleFactor() const {
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 640;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1136;
    float sw = W / rw, sh = H / rh;
    if (scaleMode == CanvasScaleMode::Expand) return sw < sh ? sw : sh;
    float t = matchWidthOrHeight < 0 ? 0 : matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight;
    return std::exp2(std::log2(sw) * (1 - t) + std::log2(sh) * t);
}

bool Canvas::rootFrame(const Camera* camera, Affine2D& toScreen, Rect& box) const {
    const SceneNode* n = node();
    Vec2 pivot = n->rect ? n->rect->pivot : Vec2{0.5f, 0.5f};
    if (renderMode == CanvasRenderMode::Screen) {
        float s = scaleFactor();
        float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
        float w = W / s, h = H / s;
        // The origin sits at the pivot, and toScreen puts it back: for width 1280, scale 2 and
        // pivot 0.5, the left edge -320 lands on 640 - 640 = 0.
        box = {-pivot.x * w, -pivot.y * h, w, h};
        toScreen = Affine2D::translate({pivot.x * W, pivot.y * H}) * Affine2D::scale({s, s});
        return true;
    }
    if (!camera) camera = Camera::main();
    // Without a camera both outputs are left untouched, so callers must check the result before
    // using them.
    if (!camera) return false;
    Vec2 size = n->rect ? n->rect->sizeDelta : Vec2{0, 0};
    box = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Vec3 s = n->lossyScale();
    toScreen = camera->worldToScreen() * Affine2D::trs(n->position().xy(), n->rotationZ(), {s.x, s.y});
    return true;
}

void Canvas::awake() {
    UiLayout::syncTree(*node());
}

}  // namespace engine
