#include "presentation/KeyboardShortcuts.hpp"

#include <algorithm>
#include <vector>

#include "platform/input/Keyboard.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw {

namespace {

enum class Close { NotOpen, Closed, Blocked };

bool pressable(engine::SceneNode* n) {
    if (!n || !n->activeInHierarchy() || n->isDestroyed()) return false;
    auto* b = n->getComponent<engine::Button>();
    return b && b->isInteractable();
}

// The first shown, pressable node of that name under `root`, depth first.
engine::SceneNode* findShown(engine::SceneNode& root, const std::string& name) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.name == name && pressable(&root)) return &root;
    for (auto& ch : root.children())
        if (engine::SceneNode* hit = findShown(*ch, name)) return hit;
    return nullptr;
}

// The message dialog has no close button: Esc picks its cancel entry, or its only button.
// A choice between several answers is left to the player.
Close closeDialog(engine::SceneNode& canvas, UIModule::DialogCanvas& dialog) {
    engine::SceneNode* wrapper = canvas.child(0);
    if (!wrapper || !wrapper->activeInHierarchy()) return Close::NotOpen;
    engine::SceneNode* list = wrapper->find("Panel/VButtons");
    if (!list) return Close::Blocked;
    const auto& entries = dialog._buttons;
    auto cancel = std::find(entries.begin(), entries.end(), UIModule::DialogCanvas::CANCEL);
    size_t index = cancel != entries.end() ? static_cast<size_t>(cancel - entries.begin()) : 0;
    if (cancel == entries.end() && entries.size() != 1) return Close::Blocked;
    engine::SceneNode* button = list->child(index);
    return pressable(button) && KeyboardShortcuts::click(*button) ? Close::Closed : Close::Blocked;
}

// The animal list slides in and out with the HUD's list button.
Close closeAnimalList(UIModule::UIAnimalListCanvas& list) {
    if (!list.isShowing) return Close::NotOpen;
    if (engine::Scene* scene = engine::Scene::current())
        for (auto* b : scene->findObjectsOfType<engine::Button>())
            if (b->node()->name == "AnimalListButton" && pressable(b->node()) &&
                KeyboardShortcuts::click(*b->node()))
                return Close::Closed;
    list.hide();
    return Close::Closed;
}

// Screens whose close control isn't called "CloseButton".
const char* closeControlName(const engine::SceneNode& canvas) {
    if (canvas.name == "UITutorialCanvas") return "SkipButton";
    return "CloseButton";
}

// Once the dart is thrown or the balloon stopped, a round has no way out but to finish (its
// close control is gone); Esc must not close what lies beneath it then. Canvas name, and the
// child that is on while the round runs.
struct Round {
    const char* canvas;
    const char* marker;
};
constexpr Round kRounds[] = {{"MiniBalloonGameCanvas", "Wrapper"}, {"Canvas", "Blocker"} /* darts */};

bool roundRunning(const engine::SceneNode& canvas) {
    for (const Round& r : kRounds)
        if (canvas.name == r.canvas)
            if (engine::SceneNode* m = canvas.find(r.marker); m && m->activeInHierarchy()) return true;
    return false;
}

Close closeCanvas(engine::Canvas& canvas) {
    engine::SceneNode& n = *canvas.node();
    if (auto* dialog = n.getComponent<UIModule::DialogCanvas>()) return closeDialog(n, *dialog);
    if (auto* list = n.getComponent<UIModule::UIAnimalListCanvas>()) return closeAnimalList(*list);
    // The tools fan has no close button of its own; it folds the way its button folds it.
    if (auto* hud = n.getComponent<UIModule::UIManager>(); hud && hud->toolsShowing) {
        hud->hideTools();
        return Close::Closed;
    }
    engine::SceneNode* button = findShown(n, closeControlName(n));
    if (!button) return roundRunning(n) ? Close::Blocked : Close::NotOpen;
    return KeyboardShortcuts::click(*button) ? Close::Closed : Close::Blocked;
}

}  // namespace

bool KeyboardShortcuts::click(engine::SceneNode& button) {
    engine::PointerEventData e;
    e.hit = &button;
    bool any = false;
    for (auto& c : button.components())
        if (auto* h = dynamic_cast<engine::PointerHandler*>(c.get());
            h && c->isActiveAndEnabled() && h->takesPress()) {
            h->pointerClick(e);
            any = true;
        }
    return any;
}

bool KeyboardShortcuts::closeTopmost() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return false;
    std::vector<engine::Canvas*> topFirst;
    for (engine::Canvas* c : scene->findObjectsOfType<engine::Canvas>())
        if (c->renderMode == engine::CanvasRenderMode::Screen && c->isActiveAndEnabled())
            topFirst.push_back(c);
    // Tree order first, so that between equal orders the later canvas, drawn on top, comes first.
    std::reverse(topFirst.begin(), topFirst.end());
    std::stable_sort(topFirst.begin(), topFirst.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortOrder > b->sortOrder;
    });
    for (engine::Canvas* c : topFirst) {
        Close r = closeCanvas(*c);
        if (r == Close::Closed) return true;
        if (r == Close::Blocked) return false;
    }
    return false;
}

void KeyboardShortcuts::update() {
    if (engine::Keyboard::getKeyDown(SDLK_ESCAPE)) closeTopmost();
}

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<KeyboardShortcuts>("KeyboardShortcuts").done();
}

}  // namespace Tumblepaw
