#include "services/DummyAdCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Image.hpp"

namespace QuillonAD {

void DummyAdCanvas::show(const std::string& title, engine::Color panelColor, float seconds, bool reward,
                         std::function<void(bool)> cb) {
    rewarded = reward;
    if (engine::Text* t = titleLabel.get()) t->text = title;
    engine::SceneNode* panel = node()->child(0);
    if (panel)
        if (auto* image = panel->getComponent<engine::Image>()) image->color = panelColor;
    // A player may skip at any time; only a close after the countdown counts as watched.
    if (engine::Button* b = button.get()) b->interactable = true;
    timeMax = seconds;
    time = 0;
    isActive = true;
    refreshCount();
    if (panel) panel->setActive(true);
    callback = std::move(cb);
}

// Both kinds are a break in the game's own look: the island's sea behind a cream card.
void DummyAdCanvas::showVideo(std::function<void(bool)> cb) {
    show(Tumblepaw::StringWrapper::get("Reward Video", "AD_REWARD_VIDEO"), engine::Color::fromHex("#2F7FC1"),
         5, true, std::move(cb));
}

void DummyAdCanvas::showInterstitial() {
    showInterstitial(nullptr);
}

void DummyAdCanvas::showInterstitial(std::function<void(bool)> onClosed) {
    show(Tumblepaw::StringWrapper::get("Sponsor break", "AD_SPONSOR_BREAK"),
         engine::Color::fromHex("#2F7FC1"), 3, false, std::move(onClosed));
}

void DummyAdCanvas::hide() {
    if (engine::SceneNode* panel = node()->child(0)) panel->setActive(false);
    // Read before isActive is cleared; a close with no ad showing therefore counts as not watched.
    const bool ranToEnd = isActive && time >= timeMax;
    isActive = false;
    // Taken out first: the callback may show the next ad at once.
    if (std::function<void(bool)> cb = std::move(callback)) {
        // A moved-from std::function has an unspecified state, so it is emptied by hand, and
        // before the call so that a callback set by a new ad survives.
        callback = nullptr;
        cb(ranToEnd);
    }
}

void DummyAdCanvas::refreshCount() {
    using Tumblepaw::StringWrapper;
    const bool done = time >= timeMax;
    if (engine::Text* label = countLabel.get()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02ld", std::lround(std::max(0.0f, timeMax - time)));
        // Once it has run out the number has nothing left to say; the caption says what now.
        label->text = done ? std::string() : std::string(buf);
    }
    // The caption tells what the X does now: during a video's countdown it costs the reward.
    if (engine::SceneNode* c = node()->find("Panel/CountCaption"))
        if (auto* caption = c->getComponent<engine::Text>()) {
            std::string want =
                rewarded
                    ? (done ? StringWrapper::get("Reward earned! Close to collect it", "AD_REWARD_EARNED")
                            : StringWrapper::get("Close now and the reward is lost", "AD_SKIP_LOSES"))
                    : (done ? StringWrapper::get("Tap X to go back to your dogs", "AD_CLOSE_NOW")
                            : StringWrapper::get("Back to your dogs in", "AD_BACK_IN"));
            if (caption->text != want) caption->text = std::move(want);
        }
}

void DummyAdCanvas::update() {
    if (!isActive) return;
    time += engine::Time::deltaTime();
    if (time > timeMax) time = timeMax;
    refreshCount();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<DummyAdCanvas>("DummyAdCanvas")
                            .field("timeMax", &DummyAdCanvas::timeMax)
                            .field("countLabel", &DummyAdCanvas::countLabel)
                            .field("button", &DummyAdCanvas::button)
                            .field("titleLabel", &DummyAdCanvas::titleLabel)
                            .op("hide", &DummyAdCanvas::hide)
                            .done();
}

}  // namespace QuillonAD
