/*
 * Runs a looping tap animation on the child hand for as long as the tutorial needs it. awake
 * stores the hand and its resting place, and update starts or stops the loop only when the hand's
 * visibility has to change.
 */
#include "ui/TutorialFastHand.hpp"

#include "board/MapManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/tween/Tween.hpp"
#include "rules/TutorialLogic.hpp"

namespace Tumblepaw {

void TutorialFastHand::awake() {
    engine::SceneNode* h = node()->child(0);
    if (!h) {
        engine::log::warning("tutorial hand has no hand child");
        return;
    }
    hand = h;
    pos = {h->localPosition.x, h->localPosition.y};
}

void TutorialFastHand::update() {
    engine::SceneNode* h = hand.get();
    if (!h) return;
    MapManager* map = MapManager::i();
    // Without a board there is nothing to point at.
    if (!TutorialLogic::isTutor() || !map || map->isFull()) {
        if (h->activeSelf()) {
            engine::Tween::kill(h);
            h->setActive(false);
        }
        return;
    }
    // Starting again on every update would keep throwing the tap back to its beginning.
    if (h->activeSelf()) return;
    h->setActive(true);
    // The last loop may have been stopped halfway down, so the hand first returns to its resting
    // place.
    h->localPosition = {pos.x, pos.y, h->localPosition.z};
    engine::Tween::kill(h);
    engine::Tween::localMoveY(h, pos.y - TAP_DEPTH, TAP_TIME).loops(-1, engine::LoopType::Restart);
}

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<TutorialFastHand>("TutorialFastHand").done();
}

}  // namespace Tumblepaw
