/*
 * Keeps the gold label in step with the stored gold, choosing one of three ways each frame.
 * Claimed coins in flight are held back from the amount, a first showing or a drop is written at
 * once, and any other rise waits for the tick and plays the glint. The label found in awake is
 * required: without it update does nothing.
 */
#include "ui/GoldRenderer.hpp"

#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ClaimFlight.hpp"

namespace Tumblepaw::UIModule {

void GoldRenderer::awake() {
    label = node()->getComponent<engine::Text>();
    if (engine::SceneNode* pill = node()->parent())
        if (engine::SceneNode* g = pill->find(GLINT_PATH)) {
            glint = engine::Ref<engine::SceneNode>(g);
            if (auto* image = g->getComponent<engine::Image>()) {
                engine::Color c = image->color;
                // Hidden through its alpha, with the node left as it is, so playGlint only has to
                // raise the alpha again.
                c.a = 0;
                image->color = c;
            }
        }
}

void GoldRenderer::show(double gold) {
    shown_ = gold;
    showing_ = true;
    if (engine::Text* t = label.get()) t->text = GoldLogic::getGoldStr(gold);
}

void GoldRenderer::playGlint() {
    engine::SceneNode* g = glint.get();
    auto* image = g ? g->getComponent<engine::Image>() : nullptr;
    if (!image) return;
    // Stops what is left of an earlier glint, so its fade does not work against this one.
    engine::Tween::kill(g);
    engine::Color c = image->color;
    c.a = 1;
    image->color = c;
    g->localScale = {0.5f, 0.5f, 1};
    engine::Tween::scaleTo(g, 1.0f, 0.15f).ease(engine::Ease::OutBack);
    // The fade starts as the growth ends and is over at 0.35 s, well within one tick.
    engine::Tween::fadeTo(*image, g, 0, 0.2f).delay(0.15f);
}

void GoldRenderer::update() {
    DatabaseManager* db = DatabaseManager::i();
    if (!label || !db || !db->playerData) return;
    double gold = db->playerData->gold;
    sinceTick_ += engine::Time::deltaTime();
    // A claim's coins are landing: the pill counts up with them, frame by frame, and ends on the
    // real gold.
    const double flying = ClaimFlight::withheldGold();
    // counting_ gives one more pass after the flight: with 500 gold and 200 flying it shows 300,
    // then 500 on the first frame with nothing flying, with no wait for the tick and no glint.
    if (flying > 0 || counting_) {
        counting_ = flying > 0;
        show(gold - flying);
        return;
    }
    if (!showing_ || gold < shown_) {
        show(gold);
        return;
    }
    if (sinceTick_ < TICK) return;
    // Restarted even when the gold is unchanged, so the next look comes a full tick later.
    sinceTick_ = 0;
    if (gold == shown_) return;
    show(gold);
    playGlint();
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GoldRenderer>("GoldRenderer").done();
}

}  // namespace Tumblepaw::UIModule
