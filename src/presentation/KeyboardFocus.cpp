/*
 * Lets the keyboard work the UI and, with tap to move on, the board. Each update() polls the keys,
 * rebuilds the list of reachable controls, drops a focus or board cursor that is no longer valid
 * and then acts on at most one key. focus_ and tile_ hold the state and aren't set together: Tab
 * clears the tile, and the board takes arrows only without a focus. The ring and cursor nodes are
 * brought into line with them at the end of the frame.
 */
#include "presentation/KeyboardFocus.hpp"

#include <algorithm>
#include <cmath>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Animal.hpp"
#include "items/AnimalGesture.hpp"
#include "items/EffectManager.hpp"
#include "items/TapMoveSelection.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/KeyboardShortcuts.hpp"
#include "rules/ComfortLogic.hpp"

namespace Tumblepaw {

namespace {

// A shown graphic that takes presses over nearly the whole window: the backdrop of a screen,
// which keeps everything beneath it out of reach.
bool coversWindow(const engine::SceneNode& n) {
    if (!n.activeInHierarchy()) return false;
    auto* g = n.getComponent<engine::Graphic>();
    if (!g || !g->raycastTarget || !g->enabled()) return false;
    auto r = engine::UiLayout::screenRect(n);
    float area = static_cast<float>(engine::Screen::width()) * static_cast<float>(engine::Screen::height());
    // Only the area is compared, not the position: a 1000 by 800 window needs at least 720000
    // square pixels.
    return r && r->w * r->h >= 0.9f * area;
}

// Looks at the canvas and two levels below it; a backdrop nested deeper doesn't block.
bool blocks(const engine::SceneNode& canvas) {
    if (coversWindow(canvas)) return true;
    for (auto& ch : canvas.children()) {
        if (coversWindow(*ch)) return true;
        for (auto& gch : ch->children())
            if (coversWindow(*gch)) return true;
    }
    return false;
}

// Depth first with parents before children, which gives Tab its order. An inactive node ends its
// whole branch, while one that merely can't be pressed is left out and its children are still
// visited.
void collect(engine::SceneNode& n, std::vector<engine::SceneNode*>& out) {
    if (!n.activeInHierarchy() || n.isDestroyed() || n.name == KeyboardFocus::RING) return;
    if (auto* s = n.getComponent<engine::Selectable>(); s && s->isInteractable())
        if (auto r = engine::UiLayout::screenRect(n); r && r->w > 0 && r->h > 0) out.push_back(&n);
    for (auto& ch : n.children()) collect(*ch, out);
}

// Brings a control inside a scroll list into the list's view.
void scrollIntoView(engine::SceneNode& control) {
    // Only the nearest enclosing list with content is scrolled; an outer list around it stays put.
    for (engine::SceneNode* a = control.parent(); a; a = a->parent()) {
        auto* scroll = a->getComponent<engine::ScrollRect>();
        if (!scroll || !scroll->content) continue;
        auto view = engine::UiLayout::screenRect(*scroll->viewportNode());
        auto r = engine::UiLayout::screenRect(control);
        const engine::Canvas* canvas = engine::UiLayout::canvasOf(control);
        engine::SceneNode* content = scroll->content.get();
        if (!view || !r || !canvas || !content->rect) return;
        float k = canvas->scaleFactor();
        if (k <= 0) return;
        // Screen y grows upwards; the content moves up to show what lies below the view.
        float shift = 0;
        // With a view from 100 to 500 and a control from 60 to 120, the shift is 40 pixels, or 20
        // content units at scale 2. The top edge is tested last, so a control that sticks out at
        // both ends is aligned to the top.
        if (r->y < view->y) shift = view->y - r->y;
        if (r->yMax() > view->yMax()) shift = view->yMax() - r->yMax();
        content->rect->anchoredPosition.y += shift / k;
        // Leftover glide would carry the control out of view again.
        scroll->velocity = {};
        return;
    }
}

}  // namespace

std::vector<engine::SceneNode*> KeyboardFocus::controls(bool* boardShown) {
    std::vector<engine::SceneNode*> out;
    // Stays true unless a blocking canvas is found, even when there is no scene.
    if (boardShown) *boardShown = true;
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return out;
    std::vector<engine::Canvas*> topFirst;
    // collect() walks the whole tree below a canvas, so a nested canvas listed on its own would
    // add its controls twice.
    for (engine::Canvas* c : scene->findObjectsOfType<engine::Canvas>())
        if (c->renderMode == engine::CanvasRenderMode::Screen && c->isActiveAndEnabled() &&
            engine::UiLayout::canvasOf(*c->node()) == c)
            topFirst.push_back(c);
    // Reversing before the stable sort puts the later of two equal canvases first: A(0), B(0),
    // C(5) becomes C, B, A.
    std::reverse(topFirst.begin(), topFirst.end());
    std::stable_sort(topFirst.begin(), topFirst.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortOrder > b->sortOrder;
    });
    for (engine::Canvas* c : topFirst) {
        std::vector<engine::SceneNode*> mine;
        collect(*c->node(), mine);
        out.insert(out.end(), mine.begin(), mine.end());
        // Tested after the canvas's own controls are added, so a blocking screen stays usable and
        // only those beneath it are cut off.
        if (blocks(*c->node())) {
            if (boardShown) *boardShown = false;
            break;
        }
    }
    return out;
}

void KeyboardFocus::update() {
    using engine::Keyboard;
    bool tab = Keyboard::getKeyDown(SDLK_TAB);
    bool back = Keyboard::getKey(SDLK_LSHIFT) || Keyboard::getKey(SDLK_RSHIFT);
    bool up = Keyboard::getKeyDown(SDLK_UP), down = Keyboard::getKeyDown(SDLK_DOWN);
    bool left = Keyboard::getKeyDown(SDLK_LEFT), right = Keyboard::getKeyDown(SDLK_RIGHT);
    bool enter = Keyboard::getKeyDown(SDLK_RETURN) || Keyboard::getKeyDown(SDLK_KP_ENTER) ||
                 Keyboard::getKeyDown(SDLK_SPACE);
    // Nobody is using the keyboard: no need to walk every control of every screen this frame.
    if (!focus_ && !tile_ && !(tab || up || down || left || right || enter)) return;

    bool boardShown = false;
    std::vector<engine::SceneNode*> list = controls(&boardShown);
    engine::SceneNode* f = focus_.get();
    // Also catches a control that was hidden or disabled on a screen still open, so Enter can't
    // press it.
    if (f && std::find(list.begin(), list.end(), f) == list.end()) dropFocus();  // its screen went
    // The board cursor is given up as soon as a screen covers the board or tap to move is turned
    // off.
    if (tile_ && !(boardShown && ComfortLogic::isTapToMove())) {
        tile_ = 0;
        if (engine::SceneNode* c = cursor_.get()) c->destroy();
    }

    // Both flags are taken after the clean-up above, since it may have cleared the focus.
    const bool onSlider = focus_ && focus_->getComponent<engine::Slider>();
    const bool board = boardShown && ComfortLogic::isTapToMove() && !focus_;
    // The order of the branches is the priority. On a slider Left and Right change the value while
    // Up and Down still step, and without a usable board every arrow steps through the controls.
    if (tab) {
        if (engine::SceneNode* c = cursor_.get()) c->destroy();
        tile_ = 0;
        step(back ? -1 : 1);
    } else if (onSlider && (left || right)) {
        nudgeSlider(left ? -0.1f : 0.1f);
    } else if (board && (up || down || left || right)) {
        moveBoard(right ? 1 : left ? -1 : 0, up ? 1 : down ? -1 : 0);
    } else if (up || left) {
        step(-1);
    } else if (down || right) {
        step(1);
    } else if (enter) {
        if (focus_)
            press();
        else if (tile_)
            pressBoard();
    }
    // Drawn after the key is handled, so the marks follow in the same frame. focus_ is tested
    // again because a press may have destroyed its control.
    if (focus_) showRing();
    if (tile_) showCursor();
}

void KeyboardFocus::step(int by) {
    std::vector<engine::SceneNode*> list = controls();
    if (list.empty()) return dropFocus();
    auto at = std::find(list.begin(), list.end(), focus_.get());
    // Without a focus, forward starts at -1 and lands on the first control, while backward starts
    // at 0 and wraps to the last. The remainder of a negative number is negative in C++, hence the
    // extra n: with 4 controls, -1 becomes 3.
    long i = at == list.end() ? (by > 0 ? -1 : 0) : at - list.begin();
    long n = static_cast<long>(list.size());
    engine::SceneNode* next = list[static_cast<size_t>(((i + by) % n + n) % n)];
    // In a list of one the control follows itself and keeps its ring.
    if (next != focus_.get()) dropFocus();
    focus_ = engine::Ref<engine::SceneNode>(next);
    scrollIntoView(*next);
}

void KeyboardFocus::press() {
    engine::SceneNode* f = focus_.get();
    if (!f) return;
    engine::Ref<engine::SceneNode> keep(f);
    // Calls the press handlers on the control's node directly, without a hit test at a screen
    // position.
    KeyboardShortcuts::click(*f);
}

void KeyboardFocus::nudgeSlider(float by) {
    auto* s = focus_ ? focus_->getComponent<engine::Slider>() : nullptr;
    // Steps are a tenth of the range, cut off at its ends: 0.95 goes to 1, not 1.05.
    if (s) s->setNormalizedValue(std::clamp(s->normalizedValue() + by, 0.0f, 1.0f));
}

void KeyboardFocus::dropFocus() {
    if (engine::SceneNode* r = ring_.get()) r->destroy();
    ring_ = {};
    focus_ = {};
}

// Around the whole control, drawn after it and its children; it takes no presses.
void KeyboardFocus::showRing() {
    engine::SceneNode* f = focus_.get();
    engine::SceneNode* r = ring_.get();
    // The ring is a child of its control and moves with it, so it is rebuilt only when the focus
    // changes or the ring is gone.
    if (r && r->parent() == f && !r->isDestroyed()) return;
    if (r) r->destroy();
    r = f->createChild(RING);
    engine::RectTransform& rt = r->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors at the corners this is added to the control's size: 200 by 60 gets a ring
    // of 216 by 76.
    rt.sizeDelta = {16, 16};
    auto* img = r->addComponent<engine::Image>();
    img->sprite = "Sprites/UI/focus_ring";
    img->type = engine::ImageType::Sliced;
    img->border = {24, 24, 24, 24};
    img->raycastTarget = false;
    ring_ = engine::Ref<engine::SceneNode>(r);
}

void KeyboardFocus::moveBoard(int dx, int dy) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    auto open = [](const std::shared_ptr<BoxData>& b) { return b && b->boxType != BoxType::CLOSED; };
    auto current = tile_ ? MapLogic::getBoxData(tile_) : nullptr;
    // The first arrow key only places the cursor and its direction is ignored. The same happens if
    // the current tile is no longer open.
    if (!open(current)) {
        // Start on the first dog, or else the first open tile.
        current = nullptr;
        // The first open tile is taken, then replaced at most once, by the first ANIMAL tile.
        for (const auto& b : db->boxDataList)
            if (open(b) &&
                (!current || (b->boxType == BoxType::ANIMAL && current->boxType != BoxType::ANIMAL)))
                current = b;
        tile_ = current ? current->boxMasterId : 0;
        return;
    }
    // Skips gaps and closed tiles up to 12 steps away: from x = 2 with 3 closed and 4 open, Right
    // lands on 4. If nothing is open that way the cursor stays; it doesn't wrap.
    for (int k = 1; k <= 12; ++k)
        if (auto next = MapLogic::getBoxData(current->x + dx * k, current->y + dy * k); open(next)) {
            tile_ = next->boxMasterId;
            return;
        }
}

void KeyboardFocus::pressBoard() {
    auto tile = MapLogic::getBoxData(tile_);
    MapManager* map = MapManager::i();
    if (!tile || !map) return;
    using BoxItemModule::TapMoveSelection;
    BoxItemModule::AnimalGesture* selected = TapMoveSelection::selected();
    // With a dog already picked, its own tile cancels the choice and any other tile is its target.
    // The return keeps the same press from picking a dog as well.
    if (selected) {
        auto* animal = selected->node()->getComponent<BoxItemModule::Animal>();
        if (animal && animal->animalData && animal->animalData->boxMasterId == tile_)
            TapMoveSelection::clear();
        else
            TapMoveSelection::sendTo(tile);
        return;
    }
    // Nothing happens on a tile without an item that has an AnimalGesture.
    for (const auto& ref : map->getBoxItemList())
        if (auto data = MapManager::getItemData(ref.get()); data && data->boxMasterId == tile_)
            if (auto* g = ref->getComponent<BoxItemModule::AnimalGesture>()) {
                if (BoxItemModule::EffectManager* fx = BoxItemModule::EffectManager::i()) fx->seTouch();
                TapMoveSelection::select(*g);
            }
}

// The focus ring's look on the tile under the board cursor.
void KeyboardFocus::showCursor() {
    MapManager* map = MapManager::i();
    engine::SceneNode* tileObject = nullptr;
    // Looked up again on every call, so the cursor moves over if the tile gets a new object.
    if (map)
        for (const auto& ref : map->getBoxObjectList())
            if (auto b = MapManager::getBoxData(ref.get()); b && b->boxMasterId == tile_)
                tileObject = ref.get();
    engine::SceneNode* c = cursor_.get();
    if (c && c->parent() == tileObject && !c->isDestroyed()) return;
    if (c) c->destroy();
    cursor_ = {};
    // tile_ is kept, so the cursor comes back once the tile has an object again.
    if (!tileObject) return;
    c = tileObject->createChild("CURSOR");
    auto* r = c->addComponent<engine::SpriteRenderer>();
    r->sprite = "Sprites/UI/focus_ring";
    r->size = engine::Vec2{0.8f, 0.7f};
    r->sortingLayerName = "UnitObject";
    r->sortingOrder = 20;
    cursor_ = engine::Ref<engine::SceneNode>(c);
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<KeyboardFocus>("KeyboardFocus").done();
}

}  // namespace Tumblepaw
