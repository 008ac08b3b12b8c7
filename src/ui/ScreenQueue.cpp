#include "ui/ScreenQueue.hpp"

#include <algorithm>

#include "game/AppManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/GoldAlertCanvas.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw::UIModule {

namespace {

// A shown control that closes or answers some screen: that screen is open.
bool screenOpenUnder(const engine::SceneNode& n) {
    if (!n.activeInHierarchy()) return false;
    if (n.name == "CloseButton" || n.name == "SkipButton" || n.name == "StopButton") return true;
    if (auto* d = n.getComponent<DialogCanvas>(); d && d->wrapper && d->wrapper->activeInHierarchy())
        return true;
    if (auto* notice = n.getComponent<GoldAlertCanvas>(); notice && notice->isShowing) return true;
    for (const auto& c : n.children())
        if (screenOpenUnder(*c)) return true;
    return false;
}

engine::SceneNode* toolList(UIManager& hud) {
    return hud.node()->find("Wrapper/Tools/ToolList");
}

}  // namespace

bool ScreenQueue::screenIsFree() {
    // A mini-game hides the HUD while it has the screen.
    if (UIManager* hud = UIManager::i())
        if (engine::SceneNode* hudRoot = hud->node()->child(0); !hudRoot || !hudRoot->activeInHierarchy())
            return false;
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return false;
    for (const auto& root : scene->roots())
        if (screenOpenUnder(*root)) return false;
    // Screens with no close button of their own (a basket's result) still cover the board.
    bool boardShown = true;
    KeyboardFocus::controls(&boardShown);
    return boardShown;
}

bool ScreenQueue::turnHasCome() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return false;
    // A return not yet paid will ask for its welcome-back on this frame or the next.
    if (auto* app = scene->findObjectOfType<GameModule::AppManager>(); app && app->hasResumed) return false;
    if (!screenIsFree()) return false;
    UIManager* hud = UIManager::i();
    if (!hud) return true;
    if (hud->toolsShowing) hud->hideTools();
    // The fan folds away before the screen opens, not behind it.
    engine::SceneNode* list = toolList(*hud);
    return !list || !list->activeSelf();
}

void ScreenQueue::request(Slot slot, std::function<void()> open) {
    if (!open) return;
    // Behind the last of its own slot, before every later slot.
    auto at =
        std::find_if(waiting_.begin(), waiting_.end(), [slot](const Entry& e) { return e.slot > slot; });
    waiting_.insert(at, Entry{slot, std::move(open)});
    blocked_ = false;  // a new request looks at once
    pump();
}

void ScreenQueue::pump() {
    // A screen that asks for another while it opens waits for the next frame's turn.
    if (opening_ || waiting_.empty()) return;
    if (blocked_ && engine::SceneNode::treeVersion() == blockedVersion_ && ++framesBlocked_ < RECHECK_FRAMES)
        return;
    if (!turnHasCome()) {
        blocked_ = true;
        blockedVersion_ = engine::SceneNode::treeVersion();
        framesBlocked_ = 0;
        return;
    }
    blocked_ = false;
    std::function<void()> open = std::move(waiting_.front().open);
    waiting_.erase(waiting_.begin());
    opening_ = true;
    open();
    opening_ = false;
}

bool ScreenQueue::waiting(Slot slot) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [slot](const Entry& e) { return e.slot == slot; });
}

}  // namespace Tumblepaw::UIModule
