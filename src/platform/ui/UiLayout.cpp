#include "platform/ui/UiLayout.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/render/Camera.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ScrollRect.hpp"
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

// What each UI node's localPosition was when we last wrote or accepted it.
struct SyncEntry {
    Ref<SceneNode> node;
    Vec2 written;
};
std::unordered_map<const SceneNode*, SyncEntry>& syncTable() {
    static std::unordered_map<const SceneNode*, SyncEntry> t;
    return t;
}

Vec2 syncPosition(SceneNode& n, Vec2 fromRect) {
    auto& table = syncTable();
    if (table.size() > 8192) std::erase_if(table, [](auto& kv) { return !kv.second.node; });
    SyncEntry& e = table[&n];
    if (e.node.get() != &n) e = {Ref<SceneNode>(&n), Vec2{0, 0}};
    Vec2 local = n.localPosition.xy();
    Vec2 pos = fromRect;
    if (local != e.written) {
        n.rect->anchoredPosition = n.rect->anchoredPosition + (local - fromRect);
        pos = local;
    } else {
        n.localPosition.x = fromRect.x;
        n.localPosition.y = fromRect.y;
    }
    e.written = pos;
    return pos;
}

template <class T>
T* enabledComponent(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* t = componentCast<T>(c.get()); t && t->enabled() && !t->isDestroyed()) return t;
    return nullptr;
}

UiFrame resolveChild(const UiFrame& parent, SceneNode& n) {
    UiFrame f;
    f.clip = parent.clip;
    Vec2 pivotPos;
    VerticalLayout* vl = n.rect ? enabledComponent<VerticalLayout>(n) : nullptr;
    if (n.rect) {
        if (vl) vl->fit();
        RectTransform& rt = *n.rect;
        RectTransform::Box pb{parent.box.x, parent.box.y, parent.box.w, parent.box.h};
        RectTransform::Box b = rt.resolve(pb);
        pivotPos = syncPosition(n, {b.x + rt.pivot.x * b.w, b.y + rt.pivot.y * b.h});
        f.box = {-rt.pivot.x * b.w, -rt.pivot.y * b.h, b.w, b.h};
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
    if (auto* s = enabledComponent<ScrollRect>(n); s && s->viewportNode() == &n) return true;
    if (n.parent())
        if (auto* s = enabledComponent<ScrollRect>(*n.parent()); s && s->viewportNode() == &n) return true;
    return false;
}

std::optional<Rect> childClip(const UiFrame& f, const SceneNode& n) {
    if (!clipsChildren(n)) return f.clip;
    Rect b = f.screenBounds();
    return f.clip ? Rect::intersect(*f.clip, b) : b;
}

using Visitor = std::function<void(SceneNode&, const UiFrame&)>;

// Depth-first, parent before children; inactive nodes skipped unless asked for.
void walk(SceneNode& n, const UiFrame& f, bool includeInactive, const Visitor& visit,
          const std::function<void(const std::optional<Rect>&)>* onClip = nullptr) {
    visit(n, f);
    if (n.childCount() == 0) return;
    UiFrame inner = f;
    inner.clip = childClip(f, n);
    bool clipped = onClip && inner.clip != f.clip;
    if (clipped) (*onClip)(inner.clip);
    for (auto& ch : n.children()) {
        if (ch->isDestroyed() || (!includeInactive && !ch->activeInHierarchy())) continue;
        walk(*ch, resolveChild(inner, *ch), includeInactive, visit, onClip);
    }
    if (clipped) (*onClip)(std::nullopt);
}

bool rootOf(const Canvas& canvas, const Camera* cam, UiFrame& f) {
    f.clip.reset();
    return canvas.rootFrame(cam, f.toScreen, f.box);
}

struct CanvasEntry {
    size_t index;
    const Canvas* canvas;
};

void collectCanvases(const SceneNode& n, bool inside, size_t& index, std::vector<CanvasEntry>& screen,
                     std::vector<CanvasEntry>& world) {
    if (!n.activeInHierarchy() || n.isDestroyed()) return;
    size_t here = index++;
    if (!inside) {
        if (auto* c = enabledComponent<Canvas>(n)) {
            inside = true;
            (c->renderMode == CanvasRenderMode::Screen ? screen : world).push_back({here, c});
        }
    }
    for (auto& ch : n.children()) collectCanvases(*ch, inside, index, screen, world);
}

}  // namespace

const Canvas* UiLayout::canvasOf(const SceneNode& node) {
    const Canvas* found = nullptr;
    for (const SceneNode* n = &node; n; n = n->parent())
        if (auto* c = enabledComponent<Canvas>(*n)) found = c;
    return found;
}

std::optional<UiFrame> UiLayout::frame(const SceneNode& node, const Camera* camera) {
    const Canvas* canvas = canvasOf(node);
    if (!canvas) return std::nullopt;
    std::vector<SceneNode*> chain;
    for (const SceneNode* n = &node; n != canvas->node(); n = n->parent())
        chain.push_back(const_cast<SceneNode*>(n));
    UiFrame f;
    if (!rootOf(*canvas, camera, f)) return std::nullopt;
    const SceneNode* parent = canvas->node();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        UiFrame inner = f;
        inner.clip = childClip(f, *parent);
        f = resolveChild(inner, **it);
        parent = *it;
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
    std::function<void(const std::optional<Rect>&)> onClip = [&ctx](const std::optional<Rect>& r) {
        if (r)
            ctx.pushClip(*r);
        else
            ctx.popClip();
    };
    walk(
        *const_cast<SceneNode*>(canvas.node()), root, false,
        [&ctx](SceneNode& n, const UiFrame& f) {
            for (auto& c : n.components())
                if (auto* g = componentCast<Graphic>(c.get()); g && g->enabled() && !g->isDestroyed())
                    g->draw(ctx, f);
        },
        &onClip);
}

std::vector<UiHit> UiLayout::raycastAll(const Scene& scene, Vec2 p) {
    std::vector<CanvasEntry> screen, world;
    size_t index = 0;
    for (auto& r : scene.roots()) collectCanvases(*r, false, index, screen, world);
    std::stable_sort(screen.begin(), screen.end(),
                     [](auto& a, auto& b) { return a.canvas->sortOrder < b.canvas->sortOrder; });
    std::stable_sort(world.begin(), world.end(), [](auto& a, auto& b) {
        if (a.canvas->sortingLayer() != b.canvas->sortingLayer())
            return a.canvas->sortingLayer() < b.canvas->sortingLayer();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.index < b.index;
    });
    std::vector<UiHit> out;
    auto test = [&](const Canvas& c) {
        UiFrame root;
        if (!rootOf(c, nullptr, root)) return;
        std::vector<UiHit> hits;
        walk(*const_cast<SceneNode*>(c.node()), root, false, [&](SceneNode& n, const UiFrame& f) {
            for (auto& comp : n.components()) {
                auto* g = componentCast<Graphic>(comp.get());
                if (g && g->raycastTarget && g->enabled() && !g->isDestroyed() && f.contains(p))
                    hits.push_back({&n, g});
            }
        });
        out.insert(out.end(), hits.rbegin(), hits.rend());
    };
    for (auto it = screen.rbegin(); it != screen.rend(); ++it) test(*it->canvas);
    Camera* main = Camera::main();
    if (main && main->pixelRect().contains(p))
        for (auto it = world.rbegin(); it != world.rend(); ++it) test(*it->canvas);
    return out;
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

}  // namespace engine
