#include "ui/ScreenFade.hpp"

#include <memory>
#include <vector>

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "rules/ComfortLogic.hpp"

namespace Tumblepaw {

namespace {
void fade(engine::SceneNode* screen, float from, float to, std::function<void()> done) {
    if (!screen) return;
    // Graphics made while the fade runs (list rows) join at the alpha of the moment.
    auto alpha = std::make_shared<float>(from);
    engine::Ref<engine::SceneNode> ref(screen);
    auto apply = [ref, alpha](float a) {
        *alpha = a;
        engine::SceneNode* n = ref.get();
        if (!n) return;
        std::vector<engine::Graphic*> graphics;
        n->getComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) g->setGroupAlpha(a);
    };
    apply(from);
    engine::Tween::floatTo(
        screen, [alpha] { return *alpha; }, apply, to, ScreenFade::DURATION)
        .onComplete([apply, to, done = std::move(done)] {
            apply(to);
            if (done) done();
        });
}
}  // namespace

void ScreenFade::fadeIn(engine::SceneNode* screen) {
    fade(screen, 0, 1, nullptr);
}

void ScreenFade::open(engine::SceneNode* screen) {
    if (!screen || !ComfortLogic::isReducedMotion()) return;
    // A screen opened again while it fades (a dialog replaced by the next) starts its fade over.
    engine::Tween::kill(screen);
    fadeIn(screen);
}

void ScreenFade::popIn(engine::SceneNode* card) {
    if (!card) return;
    engine::Tween::kill(card);
    if (ComfortLogic::isReducedMotion()) {
        card->localScale = {1, 1, 1};
        fadeIn(card);
    } else {
        card->localScale = {0.6f, 0.6f, 1};
        engine::Tween::scaleTo(card, 1.0f, 0.3f).ease(engine::Ease::OutBack);
    }
}

void ScreenFade::fadeOut(engine::SceneNode* screen, std::function<void()> done) {
    // Back to full alpha once hidden, so the next opening starts from a clean screen.
    engine::Ref<engine::SceneNode> ref(screen);
    fade(screen, 1, 0, [ref, done = std::move(done)] {
        if (done) done();
        if (engine::SceneNode* n = ref.get()) {
            std::vector<engine::Graphic*> graphics;
            n->getComponentsInChildren<engine::Graphic>(graphics, true);
            for (engine::Graphic* g : graphics) g->setGroupAlpha(1);
        }
    });
}

}  // namespace Tumblepaw
