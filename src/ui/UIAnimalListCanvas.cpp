/*
 * Runs a drawer that lists the levels the player has reached. The wrapper moves between a rest
 * position, worked out from the window's shape, and a point SLIDE_DISTANCE to its left, or fades
 * there with reduced motion. isShowing changes at once, while the window node stays active until
 * the closing animation ends, so the closing callback checks the flag again. Rows are copied from
 * the first child of the content node and refreshed on opening and on every "onChangeBoxItemList"
 * notification.
 */
#include "ui/UIAnimalListCanvas.hpp"

#include <string>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/ComfortLogic.hpp"
#include "ui/ScreenFade.hpp"
#include "ui/UIAnimalListNode.hpp"

namespace Tumblepaw::UIModule {

void UIAnimalListCanvas::awake() {
    wrapper = node()->find("Wrapper");
    window = node()->find("Wrapper/Window");
    if (engine::SceneNode* c = content.get(); c && c->child(0)) {
        // The first child is only the pattern for rows; it stays hidden so that it never appears
        // as an entry itself.
        template_ = c->child(0);
        template_->setActive(false);
    }
    engine::NotificationCenter::instance().addObserver(
        this, "onChangeBoxItemList", [this](const engine::Notification&) { onChangeBoxItemList(); });
}

void UIAnimalListCanvas::onDestroy() {
    // The observer's callback captures this, so it must not outlive the component.
    engine::NotificationCenter::instance().removeObserver(this);
}

// Puts the drawer at rest before hide(), which then has no distance left to slide. The window
// still goes inactive only when that tween or fade completes.
void UIAnimalListCanvas::onEnable() {
    placeForWindow();
    if (engine::SceneNode* w = wrapper.get())
        w->localPosition = {defaultPosition.x, defaultPosition.y, w->localPosition.z};
    hide();
}

void UIAnimalListCanvas::toggle() {
    if (isShowing)
        hide();
    else
        show();
}

void UIAnimalListCanvas::placeForWindow() {
    // Kept in portrait, and also when there is no canvas or its scale is not positive, which would
    // spoil the division below.
    defaultPosition = {400, 0};
    const engine::Canvas* canvas = engine::UiLayout::canvasOf(*node());
    if (!engine::Screen::landscape() || !canvas || canvas->scaleFactor() <= 0) return;
    // Landscape: the drawer slides out beside the button rail at the window's right, not from the
    // edge of the middle column, where it would cover the island.
    const float halfWidth = static_cast<float>(engine::Screen::width()) / canvas->scaleFactor() * 0.5f;
    // A window 1600 pixels wide at scale 2 is 800 units wide: half is 400, so the drawer rests at
    // 310 and stands at 160 when open.
    defaultPosition.x = halfWidth - LANDSCAPE_RIGHT;
}

void UIAnimalListCanvas::show() {
    if (engine::SceneNode* win = window.get()) win->setActive(true);
    isShowing = true;
    if (engine::SceneNode* w = wrapper.get()) {
        placeForWindow();
        // From where it rests for this window's shape, unless it is still sliding back there.
        if (!engine::Tween::isTweening(w)) w->localPosition.x = defaultPosition.x;
        // Comes after the isTweening check above, which needs to see whether a closing slide was
        // still running.
        engine::Tween::kill(w);
        if (ComfortLogic::isReducedMotion()) {
            w->localPosition.x = defaultPosition.x - SLIDE_DISTANCE;
            ScreenFade::fadeIn(w);
        } else {
            engine::Tween::localMoveX(w, defaultPosition.x - SLIDE_DISTANCE, SLIDE_TIME);
        }
    }
    renderList();
}

void UIAnimalListCanvas::hide() {
    isShowing = false;
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    engine::Tween::kill(w);
    engine::Ref<engine::SceneNode> win = window;
    auto close = [this, win] {
        // A show() during the slide keeps the window open.
        if (engine::SceneNode* n = win.get(); n && !isShowing) n->setActive(false);
    };
    if (ComfortLogic::isReducedMotion()) {
        engine::Ref<engine::SceneNode> ref(w);
        float x = defaultPosition.x;
        // The move back to rest waits for the end of the fade, when the alpha is 0, so the drawer
        // is not seen to jump. The position is copied into the callback, and the node is held by
        // Ref because it may be gone by then.
        ScreenFade::fadeOut(w, [ref, x, close] {
            if (engine::SceneNode* n = ref.get()) n->localPosition.x = x;
            close();
        });
        return;
    }
    engine::Tween::localMoveX(w, defaultPosition.x, SLIDE_TIME).onComplete(close);
}

void UIAnimalListCanvas::onChangeBoxItemList() {
    renderList();
}

// Walks the master list, finds the row made earlier for each reached level, and makes one only
// when none exists, so repeated calls add no duplicates. Rows are matched by the master pointer,
// not by name. Without player data the level counts as 0.
void UIAnimalListCanvas::renderList() {
    auto* db = DatabaseManager::i();
    const int level = db && db->playerData ? db->playerData->level : 0;
    engine::SceneNode* c = content.get();
    engine::SceneNode* templ = template_.get();
    for (const auto& master : MasterManager::animalMasterList) {
        if (master->level > level) continue;
        UIAnimalListNode* row = nullptr;
        for (auto& ref : nodeList)
            if (auto* r = ref ? ref->getComponent<UIAnimalListNode>() : nullptr;
                r && r->animalMaster == master) {
                row = r;
                break;
            }
        if (!row) {
            if (!c || !templ) return;
            std::string err;
            engine::SceneNode* n = engine::cloneNode(*templ, c, &err);
            if (!n) {
                engine::log::error("animal list row copy failed: {}", err);
                return;
            }
            n->name = "Node" + std::to_string(master->level);
            // The template is kept inactive, so the copy is switched on explicitly.
            n->setActive(true);
            nodeList.emplace_back(n);
            row = n->getComponent<UIAnimalListNode>();
            if (!row) continue;
            row->init(master);
        }
        // Runs for old and new rows alike, because the board or the stars may have changed since
        // the last pass.
        row->render();
    }
}

namespace {
// Runs during static initialisation and gives the registry the field and the operations under
// these string names.
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIAnimalListCanvas>("UIAnimalListCanvas")
                            .field("content", &UIAnimalListCanvas::content)
                            .op("toggle", &UIAnimalListCanvas::toggle)
                            .op("show", &UIAnimalListCanvas::show)
                            .op("hide", &UIAnimalListCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw::UIModule
