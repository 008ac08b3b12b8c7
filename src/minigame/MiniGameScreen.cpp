/*
 * Keeps a mini-game's screen apart from the interface around it. One part tells whether a new
 * press belongs to a button; the other disables lower screen canvases and records them in a list
 * the caller owns, which uncover() later uses to enable them again.
 */
#include "minigame/MiniGameScreen.hpp"

#include "platform/input/Input.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiHitTest.hpp"

namespace Tumblepaw::MiniGame {

namespace {
bool inside(const engine::SceneNode* n, const engine::SceneNode& root) {
    for (; n; n = n->parent())
        if (n == &root) return true;
    return false;
}
}  // namespace

bool MiniGameScreen::pressOnControl() {
    if (!engine::Input::getMouseButtonDown(0)) return false;
    const auto hits = engine::UiHitTest::raycastAll(engine::Input::mousePosition());
    if (hits.empty()) return false;
    // The top-most graphic and its parents: the first button among them takes the press.
    for (engine::SceneNode* n = hits.front().node; n; n = n->parent())
        if (auto* b = n->getComponent<engine::Button>()) return b->isInteractable();
    return false;
}

void MiniGameScreen::coverBelow(const engine::Canvas& own, const engine::SceneNode& game,
                                std::vector<engine::Ref<engine::Canvas>>& covered) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return;
    for (engine::Canvas* c : scene->findObjectsOfType<engine::Canvas>()) {
        // Canvases with an equal sort order stay on. Skipping disabled ones keeps repeated calls
        // from listing a canvas twice, and keeps uncover() from enabling one that was already off.
        if (c->renderMode != engine::CanvasRenderMode::Screen || !c->enabled() ||
            c->sortOrder >= own.sortOrder || inside(c->node(), game))
            continue;
        c->setEnabled(false);
        covered.emplace_back(c);
    }
}

void MiniGameScreen::uncover(std::vector<engine::Ref<engine::Canvas>>& covered) {
    // A canvas destroyed in the meantime gives null and is skipped.
    for (auto& ref : covered)
        if (engine::Canvas* c = ref.get()) c->setEnabled(true);
    covered.clear();
}

}  // namespace Tumblepaw::MiniGame
