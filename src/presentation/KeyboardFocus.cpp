#include "presentation/KeyboardFocus.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Animal.hpp"
#include "items/AnimalGesture.hpp"
#include "items/EffectManager.hpp"
#include "items/TapMoveSelection.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/GestureManager.hpp"
#include "presentation/KeyboardShortcuts.hpp"
#include "presentation/PinchCamera.hpp"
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

namespace {
// The screen canvases and the controls under each, found again only when the scene's tree moves
// (a node or component made, destroyed, shown, hidden, enabled or moved): with a pad in hand the
// focus looks at them every frame. What can change without the tree moving (a control made
// pressable or not, its size, which canvas is on top, what covers the window) is read fresh.
struct ControlScan {
    const engine::Scene* scene = nullptr;
    uint64_t version = ~uint64_t{0};
    std::vector<engine::Canvas*> canvases;                    // screen canvases, hierarchy order
    std::vector<std::vector<engine::SceneNode*>> candidates;  // live nodes with a Selectable, each
};

void gather(engine::SceneNode& n, std::vector<engine::SceneNode*>& out) {
    if (!n.activeInHierarchy() || n.isDestroyed() || n.name == KeyboardFocus::RING) return;
    if (n.getComponent<engine::Selectable>()) out.push_back(&n);
    for (auto& ch : n.children()) gather(*ch, out);
}

const ControlScan& scanControls(engine::Scene& scene) {
    static ControlScan scan;
    if (scan.scene == &scene && scan.version == engine::SceneNode::treeVersion()) return scan;
    scan.scene = &scene;
    scan.version = engine::SceneNode::treeVersion();
    scan.canvases.clear();
    for (engine::Canvas* c : scene.findObjectsOfType<engine::Canvas>())
        if (c->renderMode == engine::CanvasRenderMode::Screen && c->isActiveAndEnabled() &&
            engine::UiLayout::canvasOf(*c->node()) == c)
            scan.canvases.push_back(c);
    scan.candidates.resize(scan.canvases.size());
    for (size_t i = 0; i < scan.canvases.size(); ++i) {
        scan.candidates[i].clear();
        gather(*scan.canvases[i]->node(), scan.candidates[i]);
    }
    return scan;
}
}  // namespace

std::vector<engine::SceneNode*> KeyboardFocus::controls(bool* boardShown) {
    std::vector<engine::SceneNode*> out;
    if (boardShown) *boardShown = true;
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return out;
    const ControlScan& scan = scanControls(*scene);
    // Topmost first: the highest sort order, and of equal ones the later in the hierarchy.
    thread_local std::vector<size_t> order;
    order.clear();
    for (size_t i = scan.canvases.size(); i-- > 0;) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&scan](size_t a, size_t b) {
        return scan.canvases[a]->sortOrder > scan.canvases[b]->sortOrder;
    });
    for (size_t i : order) {
        for (engine::SceneNode* n : scan.candidates[i])
            if (n->getComponent<engine::Selectable>()->isInteractable())
                if (auto r = engine::UiLayout::screenRect(*n); r && r->w > 0 && r->h > 0) out.push_back(n);
        if (blocks(*scan.canvases[i]->node())) {
            if (boardShown) *boardShown = false;
            break;
        }
    }
    return out;
}

bool KeyboardFocus::takesSpace() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return false;
    for (KeyboardFocus* f : scene->findObjectsOfType<KeyboardFocus>())
        if ((f->focus_ && f->focus_->activeInHierarchy()) || f->tile_) return true;
    return false;
}

KeyboardFocus::Intent KeyboardFocus::readKeyboard() {
    using engine::Keyboard;
    Intent in;
    in.tab = Keyboard::getKeyDown(SDLK_TAB);
    in.backwards = Keyboard::getKey(SDLK_LSHIFT) || Keyboard::getKey(SDLK_RSHIFT);
    in.dx = Keyboard::getKeyDown(SDLK_RIGHT) ? 1 : Keyboard::getKeyDown(SDLK_LEFT) ? -1 : 0;
    in.dy = Keyboard::getKeyDown(SDLK_UP) ? 1 : Keyboard::getKeyDown(SDLK_DOWN) ? -1 : 0;
    in.press = Keyboard::getKeyDown(SDLK_RETURN) || Keyboard::getKeyDown(SDLK_KP_ENTER) ||
               Keyboard::getKeyDown(SDLK_SPACE);
    return in;
}

KeyboardFocus::Intent KeyboardFocus::readPad() {
    using engine::Gamepad;
    Intent in;
    in.pad = true;
    in.dx = Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)  ? 1
            : Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? -1
                                                                      : 0;
    in.dy = Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP)     ? 1
            : Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? -1
                                                                      : 0;
    // The stick steps once when pushed, then repeats while held, as a held key would.
    const float sx = Gamepad::axis(SDL_CONTROLLER_AXIS_LEFTX), sy = -Gamepad::axis(SDL_CONTROLLER_AXIS_LEFTY);
    int hx = 0, hy = 0;
    if (std::max(std::fabs(sx), std::fabs(sy)) > STICK_PUSH) {
        if (std::fabs(sx) >= std::fabs(sy))
            hx = sx > 0 ? 1 : -1;
        else
            hy = sy > 0 ? 1 : -1;
    }
    if (hx != stickX_ || hy != stickY_) {
        stickX_ = hx, stickY_ = hy;
        stickWait_ = STICK_FIRST_REPEAT;
        if (hx || hy) in.dx = hx, in.dy = hy;
    } else if (hx || hy) {
        stickWait_ -= engine::Time::deltaTime();
        if (stickWait_ <= 0) {
            stickWait_ = STICK_REPEAT;
            in.dx = hx, in.dy = hy;
        }
    }
    in.press = Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_A);
    in.back = Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_B);
    if (Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_Y)) in.shortcut = "ShopButton";
    if (Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_X)) in.shortcut = "SpeedUpButton";
    if (Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_START)) in.shortcut = "ToolsButton";
    if (Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_BACK)) in.shortcut = "AnimalListButton";
    in.zoom = Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)    ? 1
              : Gamepad::getButtonDown(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? -1
                                                                            : 0;
    in.pan = {Gamepad::axis(SDL_CONTROLLER_AXIS_RIGHTX), -Gamepad::axis(SDL_CONTROLLER_AXIS_RIGHTY)};
    return in;
}

void KeyboardFocus::update() {
    Intent keys = readKeyboard();
    Intent pad = readPad();
    const bool padActive = pad.any();
    if (keys.any()) padBoard_ = false;
    if (padActive) padBoard_ = true;
    Intent in = padActive ? pad : keys;
    // Nobody is using the keyboard or a pad: no need to walk every control of every screen. With
    // a pad in hand the walk goes on, so a screen that opens gets the ring at once.
    const bool padInHand = padBoard_ && engine::Gamepad::lastInput();
    if (!focus_ && !tile_ && !in.any() && !padInHand) return;

    bool boardShown = false;
    std::vector<engine::SceneNode*> list = controls(&boardShown);
    engine::SceneNode* f = focus_.get();
    if (f && std::find(list.begin(), list.end(), f) == list.end()) dropFocus();  // its screen went
    // The board cursor is the keyboard's with tap to move on, a gamepad's always.
    const bool cursorAllowed = boardShown && (ComfortLogic::isTapToMove() || padBoard_);
    if (tile_ && !cursorAllowed) {
        tile_ = 0;
        if (engine::SceneNode* c = cursor_.get()) c->destroy();
    }
    if (in.pad && boardShown) padCamera(in);
    if (padInHand && !boardShown && !focus_ && !list.empty()) {
        // A screen opened over the board: a pad has no pointer to go and find its controls. The
        // press that met the screen only shows where the ring is.
        hideCursor();
        focusOn(list.front());
        showRing();
        return;
    }

    const bool onSlider = focus_ && focus_->getComponent<engine::Slider>();
    const bool board = cursorAllowed && !focus_;
    const bool moved = in.dx || in.dy;
    if (in.tab) {
        hideCursor();
        step(in.backwards ? -1 : 1);
    } else if (!in.shortcut.empty()) {
        shortcut(in.shortcut, list, boardShown);
    } else if (in.back) {
        back(boardShown);
    } else if (onSlider && in.dx) {
        nudgeSlider(in.dx * 0.1f);
    } else if (board && moved) {
        if (!moveBoard(in.dx, in.dy) && in.pad) {
            // Off the island's edge: on to the nearest HUD control that way.
            if (engine::SceneNode* next = nearestControl(list, cursorPoint(), in.dx, in.dy)) {
                hideCursor();
                focusOn(next);
            }
        }
    } else if (moved && in.pad) {
        padMove(list, in.dx, in.dy, boardShown);
    } else if (in.dx < 0 || in.dy > 0) {
        step(-1);
    } else if (in.dx > 0 || in.dy < 0) {
        step(1);
    } else if (in.press) {
        if (focus_)
            press();
        else if (tile_)
            pressBoard();
        else if (in.pad && board)
            moveBoard(0, 0);  // the first press shows where the cursor is
        else if (in.pad && !list.empty())
            focusOn(list.front());  // likewise on a screen: where the ring is, before it presses
    }
    if (focus_) showRing();
    if (tile_) showCursor();
}

void KeyboardFocus::padCamera(const Intent& in) {
    auto* camera = engine::Camera::main();
    auto* pinch = camera ? camera->node()->getComponent<PinchCamera>() : nullptr;
    if (!pinch) return;
    if (in.zoom) pinch->zoomStep(in.zoom > 0 ? 1.0f / PAD_ZOOM_STEP : PAD_ZOOM_STEP);
    if (in.pan.x != 0 || in.pan.y != 0)
        pinch->pan(in.pan * (PAD_PAN_SPEED * camera->orthographicSize * engine::Time::deltaTime()));
}

void KeyboardFocus::shortcut(const std::string& name, const std::vector<engine::SceneNode*>& list,
                             bool boardShown) {
    if (!boardShown) return;  // the HUD's buttons only, while no screen covers it
    for (engine::SceneNode* n : list)
        if (n->name == name) {
            engine::Ref<engine::SceneNode> keep(n);
            KeyboardShortcuts::click(*n);
            // The ring waits on the button, next to what it opened (the tools fan opens around it).
            if (!n->isDestroyed() && n->activeInHierarchy()) {
                hideCursor();
                focusOn(n);
            }
            return;
        }
}

void KeyboardFocus::back(bool boardShown) {
    using BoxItemModule::TapMoveSelection;
    if (boardShown && TapMoveSelection::selected()) return TapMoveSelection::clear();
    if (KeyboardShortcuts::closeTopmost()) return;
    if (boardShown && focus_) {
        // From the HUD back down to the board.
        dropFocus();
        if (padBoard_) moveBoard(0, 0);
    }
}

void KeyboardFocus::padMove(const std::vector<engine::SceneNode*>& list, int dx, int dy, bool boardShown) {
    engine::SceneNode* from = focus_.get();
    std::optional<engine::Vec2> at;
    if (from)
        if (auto r = engine::UiLayout::screenRect(*from)) at = r->center();
    if (!at) return focusOn(list.empty() ? nullptr : list.front());
    if (engine::SceneNode* next = nearestControl(list, *at, dx, dy)) return focusOn(next);
    if (boardShown) {
        // Nothing further that way on the HUD: back onto the island.
        dropFocus();
        moveBoard(0, 0);
        return;
    }
    step(dx > 0 || dy < 0 ? 1 : -1);  // a screen's edge wraps round in list order
}

engine::SceneNode* KeyboardFocus::nearestControl(const std::vector<engine::SceneNode*>& list,
                                                 engine::Vec2 from, int dx, int dy) const {
    engine::SceneNode* best = nullptr;
    float bestScore = 0;
    const engine::Vec2 dir{static_cast<float>(dx), static_cast<float>(dy)};
    for (engine::SceneNode* n : list) {
        if (n == focus_.get()) continue;
        auto r = engine::UiLayout::screenRect(*n);
        if (!r) continue;
        const engine::Vec2 d = r->center() - from;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Ahead and within about 70 degrees either side; what lies straight ahead wins.
        if (along <= 1 || across > along * 3) continue;
        const float score = along + 2 * across;
        if (!best || score < bestScore) best = n, bestScore = score;
    }
    return best;
}

engine::Vec2 KeyboardFocus::cursorPoint() const {
    if (engine::SceneNode* c = cursor_.get())
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::Vec3 p = cam->worldToScreenPoint(c->position());
            return {p.x, p.y};
        }
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

void KeyboardFocus::focusOn(engine::SceneNode* next) {
    if (!next) return;
    if (next != focus_.get()) dropFocus();
    focus_ = engine::Ref<engine::SceneNode>(next);
    scrollIntoView(*next);
}

void KeyboardFocus::hideCursor() {
    if (engine::SceneNode* c = cursor_.get()) c->destroy();
    cursor_ = {};
    tile_ = 0;
}

void KeyboardFocus::step(int by) {
    std::vector<engine::SceneNode*> list = controls();
    if (list.empty()) return dropFocus();
    auto at = std::find(list.begin(), list.end(), focus_.get());
    long i = at == list.end() ? (by > 0 ? -1 : 0) : at - list.begin();
    long n = static_cast<long>(list.size());
    focusOn(list[static_cast<size_t>(((i + by) % n + n) % n)]);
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

// Around the whole control, drawn after it and its children; it takes no presses. While a pad is
// in hand it carries the glyph of the button that presses the control.
void KeyboardFocus::showRing() {
    engine::SceneNode* f = focus_.get();
    engine::SceneNode* r = ring_.get();
    if (r && r->parent() == f && !r->isDestroyed()) return showGlyph(*r);
    if (r) r->destroy();
    r = f->createChild(RING);
    engine::RectTransform& rt = r->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {16, 16};
    auto* img = r->addComponent<engine::Image>();
    img->sprite = "Sprites/UI/focus_ring";
    img->type = engine::ImageType::Sliced;
    img->border = {24, 24, 24, 24};
    img->raycastTarget = false;
    ring_ = engine::Ref<engine::SceneNode>(r);
    showGlyph(*r);
}

std::string KeyboardFocus::glyphSprite(char button) {
    const char* style = "xbox";
    switch (engine::Gamepad::style()) {
        case engine::Gamepad::Style::PlayStation:
            style = "playstation";
            break;
        case engine::Gamepad::Style::Nintendo:
            style = "nintendo";
            break;
        case engine::Gamepad::Style::Xbox:
            break;
    }
    return std::string("Sprites/UI/pad_") + style + "_" + static_cast<char>(std::tolower(button));
}

void KeyboardFocus::showGlyph(engine::SceneNode& ring) {
    engine::SceneNode* glyph = ring.find(GLYPH);
    const bool want = engine::Gamepad::lastInput();
    const std::string sprite = glyphSprite('A');
    if (glyph && glyph->activeSelf() == want && glyph->getComponent<engine::Image>()->sprite == sprite)
        return;
    if (!glyph) {
        glyph = ring.createChild(GLYPH);
        engine::RectTransform& rt = glyph->rectTransform();
        rt.anchorMin = rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {-14, -14};
        rt.sizeDelta = {GLYPH_SIZE, GLYPH_SIZE};
        glyph->addComponent<engine::Image>()->raycastTarget = false;
    }
    glyph->getComponent<engine::Image>()->sprite = sprite;
    glyph->setActive(want);
}

bool KeyboardFocus::moveBoard(int dx, int dy) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    auto open = [](const std::shared_ptr<BoxData>& b) { return b && b->boxType != BoxType::CLOSED; };
    auto current = tile_ ? MapLogic::getBoxData(tile_) : nullptr;
    if (!open(current)) {
        // Start on the first dog, or else the first open tile.
        current = nullptr;
        for (const auto& b : db->boxDataList)
            if (open(b) &&
                (!current || (b->boxType == BoxType::ANIMAL && current->boxType != BoxType::ANIMAL)))
                current = b;
        tile_ = current ? current->boxMasterId : 0;
        return tile_ != 0;
    }
    if (!dx && !dy) return true;
    for (int k = 1; k <= 12; ++k)
        if (auto next = MapLogic::getBoxData(current->x + dx * k, current->y + dy * k); open(next)) {
            tile_ = next->boxMasterId;
            return true;
        }
    return false;
}

void KeyboardFocus::pressBoard() {
    auto tile = MapLogic::getBoxData(tile_);
    MapManager* map = MapManager::i();
    if (!tile || !map) return;
    using BoxItemModule::TapMoveSelection;
    BoxItemModule::AnimalGesture* selected = TapMoveSelection::selected();
    if (selected) {
        auto* animal = selected->node()->getComponent<BoxItemModule::Animal>();
        if (animal && animal->animalData && animal->animalData->boxMasterId == tile_)
            TapMoveSelection::clear();
        else
            TapMoveSelection::sendTo(tile);
        return;
    }
    for (const auto& ref : map->getBoxItemList())
        if (auto data = MapManager::getItemData(ref.get()); data && data->boxMasterId == tile_) {
            if (auto* g = ref->getComponent<BoxItemModule::AnimalGesture>()) {
                if (BoxItemModule::EffectManager* fx = BoxItemModule::EffectManager::i()) fx->seTouch();
                TapMoveSelection::select(*g);
            } else if (engine::Scene* scene = engine::Scene::current()) {
                // A basket or a building: tapped as a finger would.
                if (auto* gestures = scene->findObjectOfType<GestureManager>())
                    gestures->_notify(ref.get(), GestureManager::TYPE::SINGLE);
            }
            return;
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
