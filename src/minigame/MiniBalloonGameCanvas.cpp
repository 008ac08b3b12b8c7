/*
 * Runs a game in which a balloon grows until the player presses or it passes MAX_SCALE. init()
 * resets it, show() starts the growth, and update() advances scale, passes it to the BalloonScaler
 * and reports the final size once through onStop. isActive marks the growing phase, the only time
 * leave() has an effect.
 */
#include "minigame/MiniBalloonGameCanvas.hpp"

#include "minigame/BalloonScaler.hpp"
#include "minigame/MiniGameScreen.hpp"
#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"

namespace Tumblepaw::MiniGame {

namespace {

// The burst picture sits beside the balloon, hidden until it pops.
engine::SceneNode* burst(engine::SceneNode* w) {
    return w ? w->find("Stage/Popped") : nullptr;
}

}  // namespace

void MiniBalloonGameCanvas::awake() {
    // Has to come first, since init() is what sets wrapper.
    init();
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

// Resets size and pictures but leaves onStop and onLeave alone.
void MiniBalloonGameCanvas::init() {
    scale = 1;
    isActive = false;
    balloonScaler = node()->getComponentInChildren<BalloonScaler>(true);
    if (BalloonScaler* s = balloonScaler.get()) {
        s->scale = scale;
        // Back to the resting place, so the next activation takes that as its position.
        if (s->placed()) s->apply();
        s->node()->setActive(true);
    } else {
        engine::log::error("balloon game has no balloon");
    }
    wrapper = node()->child(0);
    if (engine::SceneNode* b = burst(wrapper.get())) b->setActive(false);
}

void MiniBalloonGameCanvas::show() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    isActive = true;
    showClose(true);
}

void MiniBalloonGameCanvas::showClose(bool on) {
    if (engine::SceneNode* close = wrapper ? wrapper->find("CloseButton") : nullptr) close->setActive(on);
}

// onStop is dropped unused, as no size counts. The handler is called last, after the reset, so it
// can start another game.
void MiniBalloonGameCanvas::leave() {
    if (!isActive) return;
    isActive = false;
    onStop = nullptr;
    auto left = std::move(onLeave);
    onLeave = nullptr;
    hide();
    init();
    if (left) left();
}

// Hides the picture only: isActive and the callbacks keep their values, which is why leave()
// clears them itself.
void MiniBalloonGameCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

// Only logs; update() does the stopping.
void MiniBalloonGameCanvas::tap() {
    engine::log::info("balloon stopped at {}", scale);
}

void MiniBalloonGameCanvas::explode() {
    BalloonScaler* s = balloonScaler.get();
    engine::SceneNode* b = burst(wrapper.get());
    // With either node missing nothing changes, so the balloon isn't hidden without a burst to
    // replace it.
    if (!s || !b) return;
    b->localPosition = s->node()->localPosition;
    s->node()->setActive(false);
    b->setActive(true);
}

void MiniBalloonGameCanvas::update() {
    if (!isActive) return;
    scale += engine::Time::deltaTime();
    // From 1, growing by 1 a second, this takes about four seconds. The size is not cut back, so a
    // balloon that stops by itself reports slightly more than 5.
    if (scale > MAX_SCALE) isActive = false;
    if (engine::Input::getMouseButtonDown(0) && !MiniGameScreen::pressOnControl()) {
        tap();
        isActive = false;
    }
    if (!isActive) {
        showClose(false);
        onLeave = nullptr;
    }
    // Set before the callback runs, so the scaler already holds the final size by then.
    if (BalloonScaler* s = balloonScaler.get()) s->scale = scale;
    if (!isActive && onStop) {
        auto cb = std::move(onStop);
        // Cleared before the call; doing it afterwards would wipe a handler set by the callback
        // for a next game.
        onStop = nullptr;
        cb(scale);
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MiniBalloonGameCanvas>("MiniBalloonGameCanvas")
                            .op("init", &MiniBalloonGameCanvas::init)
                            .op("show", &MiniBalloonGameCanvas::show)
                            .op("hide", &MiniBalloonGameCanvas::hide)
                            .op("tap", &MiniBalloonGameCanvas::tap)
                            .op("explode", &MiniBalloonGameCanvas::explode)
                            .op("leave", &MiniBalloonGameCanvas::leave)
                            .done();
}

}  // namespace Tumblepaw::MiniGame
