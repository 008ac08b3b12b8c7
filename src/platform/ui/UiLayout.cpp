#include "platform/ui/UiLayout.hpp"

#include <algorithm>

#include "platform/render/Camera.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/GrowWithText.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/VerticalLayout.hpp"

namespace engine {

Rect UiFrame::screenBounds() const {
    Vec2 p[4] = {toScreen.apply({box.x, box.y}), toScreen.apply({box.xMax(), box.y}),
                 toScreen.apply({box.xMax(), box.yMax()}), toScreen.apply({box.x, box.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiFrame::contains(Vec2 screen) const {
    if (clip && !clip->contains(screen)) return false;
    if (!toScreen.invertible()) return false;
    return box.contains(toLocal(screen));
}

namespace {

// localPosition wins when code moved it since the last resolve; otherwise the rect rewrites it.
Vec2 syncPosition(SceneNode& n, RectShape& shape, Vec2 fromRect) {
    Vec2& written = n.uiSyncedPosition;
    Vec2 local = n.localPosition.xy();
    Vec2 pos = fromRect;
    if (local != written) {
        shape.anchoredPosition = shape.anchoredPosition + (local - fromRect);
        pos = local;
    } else {
        n.localPosition.x = fromRect.x;
        n.localPosition.y = fromRect.y;
    }
    written = pos;
    return pos;
}

template <class T>
T* enabledComponent(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* t = componentCast<T>(c.get()); t && t->enabled() && !t->isDestroyed()) return t;
    return nullptr;
}

const SceneNode::UiScan& scanOf(const SceneNode& n) {
    SceneNode::UiScan& s = n.uiScan;
    if (s.version != SceneNode::treeVersion()) {
        s.canvas = enabledComponent<Canvas>(n);
        s.layout = enabledComponent<VerticalLayout>(n);
        s.scroll = enabledComponent<ScrollRect>(n);
        s.grow = enabledComponent<GrowWithText>(n);
        s.graphic = nullptr;
        s.moreGraphics = false;
        s.holds = enabledComponent<Selectable>(n) != nullptr;
        for (auto& c : n.components()) {
            auto* g = componentCast<Graphic>(c.get());
            if (!g || !g->enabled() || g->isDestroyed()) continue;
            if (componentCast<Image>(c.get())) s.holds = true;
            if (s.graphic) {
                s.moreGraphics = true;
                break;
            }
            s.graphic = g;
        }
        s.version = SceneNode::treeVersion();
    }
    return s;
}
Canvas* canvasOn(const SceneNode& n) {
    return static_cast<Canvas*>(scanOf(n).canvas);
}
VerticalLayout* layoutOn(const SceneNode& n) {
    return static_cast<VerticalLayout*>(scanOf(n).layout);
}
ScrollRect* scrollOn(const SceneNode& n) {
    return static_cast<ScrollRect*>(scanOf(n).scroll);
}

// A rect stretched over all of its parent with no offset: a backdrop, which covers the whole
// window while what it holds keeps to the play column.
bool isBackdrop(const RectTransform& rt) {
    return rt.anchorMin == Vec2{0, 0} && rt.anchorMax == Vec2{1, 1} && rt.sizeDelta == Vec2{0, 0} &&
           rt.anchoredPosition == Vec2{0, 0};
}

UiFrame resolveChild(const UiFrame& parent, SceneNode& n) {
    UiFrame f;
    f.clip = parent.clip;
    f.room = parent.room;
    Vec2 pivotPos;
    VerticalLayout* vl = n.rect ? layoutOn(n) : nullptr;
    if (n.rect) {
        if (auto* g = UiLayout::growOn(n)) g->apply({parent.box.w, parent.box.h});
        if (vl) vl->fit();
        RectTransform& full = *n.rect;
        // A node with a landscape shape places itself on the whole window there, not the column.
        const bool wide = full.landscape && Screen::landscape();
        RectShape& rt = full.shape(wide);
        const bool backdrop = parent.column && isBackdrop(full);
        const Rect& in = parent.column && !backdrop && !wide ? *parent.column : parent.box;
        RectShape::Box b = rt.resolve({in.x, in.y, in.w, in.h});
        const Vec2 fromRect{b.x + rt.pivot.x * b.w, b.y + rt.pivot.y * b.h};
        // A node that changed shape since the last resolve takes its new place, whatever moved it.
        if (full.landscape && n.uiSyncedLandscape != wide) n.uiSyncedPosition = n.localPosition.xy();
        n.uiSyncedLandscape = wide;
        pivotPos = syncPosition(n, rt, fromRect);
        f.box = {-rt.pivot.x * b.w, -rt.pivot.y * b.h, b.w, b.h};
        if (backdrop) {
            const Rect& c = *parent.column;
            f.column = Rect{c.x - pivotPos.x, c.y - pivotPos.y, c.w, c.h};
        }
    } else {
        pivotPos = n.localPosition.xy();
        f.box = {0, 0, 0, 0};
    }
    f.toScreen =
        parent.toScreen * Affine2D::trs(pivotPos, n.localEulerAngles.z, {n.localScale.x, n.localScale.y});
    if (vl) vl->place();
    return f;
}

// Whether the node is a scroll view's viewport, which clips what lies below it.
bool clipsChildren(const SceneNode& n) {
    if (auto* s = scrollOn(n); s && s->viewportNode() == &n) return true;
    if (n.parent())
        if (auto* s = scrollOn(*n.parent()); s && s->viewportNode() == &n) return true;
    return false;
}

std::optional<Rect> childClip(const UiFrame& f, const SceneNode& n) {
    if (!clipsChildren(n)) return f.clip;
    Rect b = f.screenBounds();
    return f.clip ? Rect::intersect(*f.clip, b) : b;
}

// The room of a node's children: the node's bounds when it holds texts. Below a scroll viewport
// the rows move and the viewport's clip decides what is drawn, so the room starts over there.
std::optional<Rect> roomBelow(const UiFrame& f, const SceneNode& n) {
    if (clipsChildren(n)) return std::nullopt;
    if (scanOf(n).holds) return f.screenBounds();
    return f.room;
}

struct NoClip {
    static constexpr bool kTracks = false;
    void operator()(const std::optional<Rect>&) const {}
    bool prunes(const std::optional<Rect>&) const { return false; }
};

// Hit tests skip what lies below a clip that leaves the point out: clips only narrow going
// down, so nothing there can be hit (the long shop list is most of the UI's nodes).
struct PointOutsideClip {
    static constexpr bool kTracks = false;
    Vec2 point;
    void operator()(const std::optional<Rect>&) const {}
    bool prunes(const std::optional<Rect>& clip) const { return clip && !clip->contains(point); }
};

// Depth-first, parent before children; inactive nodes skipped unless asked for. A template, so
// the per-node visit is inlined and nothing is boxed in a std::function.
template <class Visit, class OnClip = NoClip>
void walk(SceneNode& n, const UiFrame& f, bool includeInactive, Visit& visit, OnClip& onClip) {
    visit(n, f);
    if (n.childCount() == 0) return;
    UiFrame inner = f;
    inner.clip = childClip(f, n);
    if (onClip.prunes(inner.clip)) return;
    inner.room = roomBelow(f, n);
    bool clipped = OnClip::kTracks && inner.clip != f.clip;
    if (clipped) onClip(inner.clip);
    for (auto& ch : n.children()) {
        if (ch->isDestroyed() || (!includeInactive && !ch->activeInHierarchy())) continue;
        walk(*ch, resolveChild(inner, *ch), includeInactive, visit, onClip);
    }
    if (clipped) onClip(std::nullopt);
}

// Draws keep the context's clip in step with the scroll viewports they pass.
struct ClipToContext {
    static constexpr bool kTracks = true;
    DrawContext& ctx;
    bool prunes(const std::optional<Rect>&) const { return false; }
    void operator()(const std::optional<Rect>& r) const {
        if (r)
            ctx.pushClip(*r);
        else
            ctx.popClip();
    }
};

template <class Visit>
void walk(SceneNode& n, const UiFrame& f, bool includeInactive, Visit&& visit) {
    NoClip none;
    walk(n, f, includeInactive, visit, none);
}

bool rootOf(const Canvas& canvas, const Camera* cam, UiFrame& f) {
    f.clip.reset();
    f.column.reset();
    f.room.reset();
    if (!canvas.rootFrame(cam, f.toScreen, f.box)) return false;
    if (canvas.renderMode == CanvasRenderMode::Screen) {
        // A window wider than the reference layout lays it out in a centred strip of its shape.
        Vec2 ref = canvas.referenceResolution;
        float w = ref.x > 0 && ref.y > 0 ? f.box.h * ref.x / ref.y : f.box.w;
        if (w < f.box.w - 0.5f) f.column = Rect{f.box.x + (f.box.w - w) * 0.5f, f.box.y, w, f.box.h};
    }
    return true;
}

struct CanvasEntry {
    size_t index;
    const Canvas* canvas;
};

// The node's place in the scene (sibling indices from its root down), for hierarchy order.
void pathOf(const SceneNode& n, std::vector<uint32_t>& out) {
    out.clear();
    for (const SceneNode* a = &n; a; a = a->parent()) out.push_back(static_cast<uint32_t>(a->siblingIndex()));
    std::reverse(out.begin(), out.end());
}

// The outermost enabled canvases of live, active nodes in the scene, in hierarchy order, found
// from the canvases themselves: walking the whole scene (board items included) for a handful of
// canvases cost more than anything else in a frame where the tree changed.
void collectCanvases(const Scene& scene, std::vector<CanvasEntry>& out) {
    thread_local std::vector<std::pair<std::vector<uint32_t>, const Canvas*>> found;
    size_t count = 0;
    for (const Canvas* c : Canvas::all()) {
        const SceneNode* n = c->node();
        if (!n || n->scene() != &scene || !n->activeInHierarchy() || canvasOn(*n) != c) continue;
        bool keep = true;
        for (const SceneNode* a = n; a && keep; a = a->parent())
            keep = !a->isDestroyed() && (a == n || !canvasOn(*a));
        if (!keep) continue;
        if (found.size() <= count) found.emplace_back();
        pathOf(*n, found[count].first);
        found[count].second = c;
        ++count;
    }
    std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < count; ++k) out.push_back({k, found[k].second});
}

// Which canvases there are changes only with the tree (nodes added, moved, (de)activated,
// destroyed; components enabled or destroyed), so the list is made again only when
// SceneNode::treeVersion() moved.
const std::vector<CanvasEntry>& canvasesOf(const Scene& scene) {
    struct Cache {
        const Scene* scene = nullptr;
        uint64_t version = 0;
        bool valid = false;
        std::vector<CanvasEntry> list;
    };
    thread_local Cache cache;
    if (!cache.valid || cache.scene != &scene || cache.version != SceneNode::treeVersion()) {
        cache.list.clear();
        collectCanvases(scene, cache.list);
        cache.scene = &scene;
        cache.version = SceneNode::treeVersion();
        cache.valid = true;
    }
    return cache.list;
}

}  // namespace

const Canvas* UiLayout::canvasOf(const SceneNode& node) {
    const Canvas* found = nullptr;
    for (const SceneNode* n = &node; n; n = n->parent())
        if (auto* c = canvasOn(*n)) found = c;
    return found;
}

std::optional<UiFrame> UiLayout::frame(const SceneNode& node, const Camera* camera) {
    const Canvas* canvas = canvasOf(node);
    if (!canvas) return std::nullopt;
    // The chain from the canvas down, on the stack for the usual depths (called every frame by
    // scroll lists and scripts); a deeper one falls back to the heap.
    constexpr size_t kInline = 48;
    SceneNode* inlineChain[kInline];
    std::vector<SceneNode*> deep;
    size_t depth = 0;
    for (const SceneNode* n = &node; n != canvas->node(); n = n->parent()) ++depth;
    SceneNode** chain = inlineChain;
    if (depth > kInline) {
        deep.resize(depth);
        chain = deep.data();
    }
    size_t i = depth;
    for (const SceneNode* n = &node; n != canvas->node(); n = n->parent())
        chain[--i] = const_cast<SceneNode*>(n);
    UiFrame f;
    if (!rootOf(*canvas, camera, f)) return std::nullopt;
    const SceneNode* parent = canvas->node();
    for (size_t k = 0; k < depth; ++k) {
        UiFrame inner = f;
        inner.clip = childClip(f, *parent);
        inner.room = roomBelow(f, *parent);
        f = resolveChild(inner, *chain[k]);
        parent = chain[k];
    }
    return f;
}

std::optional<Rect> UiLayout::screenRect(const SceneNode& node) {
    auto f = frame(node);
    if (!f) return std::nullopt;
    return f->screenBounds();
}

std::optional<std::array<float, 4>> UiLayout::screenRectTopLeft(const SceneNode& node) {
    auto r = screenRect(node);
    if (!r) return std::nullopt;
    return std::array<float, 4>{r->x, static_cast<float>(Screen::height()) - r->yMax(), r->w, r->h};
}

void UiLayout::drawCanvas(const Canvas& canvas, DrawContext& ctx, const Camera* camera) {
    UiFrame root;
    if (!rootOf(canvas, camera, root)) return;
    ClipToContext onClip{ctx};
    auto draw = [&ctx](SceneNode& n, const UiFrame& f) {
        for (auto& c : n.components())
            if (auto* g = componentCast<Graphic>(c.get()); g && g->enabled() && !g->isDestroyed())
                g->draw(ctx, f);
    };
    walk(*const_cast<SceneNode*>(canvas.node()), root, false, draw, onClip);
}

std::vector<UiHit> UiLayout::raycastAll(const Scene& scene, Vec2 p) {
    std::vector<UiHit> out;
    raycastAll(scene, p, out);
    return out;
}

void UiLayout::raycastAll(const Scene& scene, Vec2 p, std::vector<UiHit>& out) {
    out.clear();
    // Scratch lists keep their room between calls: a quiet frame allocates nothing here.
    thread_local std::vector<CanvasEntry> screen, world;
    thread_local std::vector<UiHit> hits;
    screen.clear();
    world.clear();
    for (const CanvasEntry& e : canvasesOf(scene))
        (e.canvas->renderMode == CanvasRenderMode::Screen ? screen : world).push_back(e);
    // Ties keep hierarchy order (the entries' index), as a stable sort would.
    std::sort(screen.begin(), screen.end(), [](auto& a, auto& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.index < b.index;
    });
    std::sort(world.begin(), world.end(), [](auto& a, auto& b) {
        if (a.canvas->sortingLayer() != b.canvas->sortingLayer())
            return a.canvas->sortingLayer() < b.canvas->sortingLayer();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.index < b.index;
    });
    auto test = [&](const Canvas& c) {
        UiFrame root;
        if (!rootOf(c, nullptr, root)) return;
        hits.clear();
        auto visit = [&](SceneNode& n, const UiFrame& f) {
            const SceneNode::UiScan& s = scanOf(n);
            if (!s.graphic) return;
            if (!s.moreGraphics) {
                auto* g = static_cast<Graphic*>(s.graphic);
                // The point test first: it reads only the frame, and most graphics miss.
                if (f.contains(p) && g->raycastTarget) hits.push_back({&n, g});
                return;
            }
            for (auto& comp : n.components()) {
                auto* g = componentCast<Graphic>(comp.get());
                if (g && g->raycastTarget && g->enabled() && !g->isDestroyed() && f.contains(p))
                    hits.push_back({&n, g});
            }
        };
        PointOutsideClip prune{p};
        walk(*const_cast<SceneNode*>(c.node()), root, false, visit, prune);
        out.insert(out.end(), hits.rbegin(), hits.rend());
    };
    for (auto it = screen.rbegin(); it != screen.rend(); ++it) test(*it->canvas);
    Camera* main = Camera::main();
    if (main && main->pixelRect().contains(p))
        for (auto it = world.rbegin(); it != world.rend(); ++it) test(*it->canvas);
}

std::vector<UiHit> UiLayout::raycastAll(Vec2 p) {
    Scene* s = Scene::current();
    return s ? raycastAll(*s, p) : std::vector<UiHit>{};
}

void UiLayout::syncTree(SceneNode& root) {
    const Canvas* canvas = canvasOf(root);
    if (!canvas) return;
    auto f = frame(root);
    if (!f) {
        // A world canvas with no camera yet: positions only depend on the rects, not the camera.
        f = UiFrame{};
        Vec2 size = canvas->node()->rect ? canvas->node()->rect->sizeDelta : Vec2{0, 0};
        Vec2 pivot = canvas->node()->rect ? canvas->node()->rect->pivot : Vec2{0.5f, 0.5f};
        f->box = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    walk(root, *f, true, [](SceneNode&, const UiFrame&) {});
}

GrowWithText* UiLayout::growOn(const SceneNode& node) {
    return static_cast<GrowWithText*>(scanOf(node).grow);
}

}  // namespace engine
