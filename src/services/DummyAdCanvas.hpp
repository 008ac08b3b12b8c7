#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace QuillonAD {

// The game's own full-screen ad placeholder: a panel (the first child of the canvas) with a
// title, a countdown and a close button. Closing after the countdown has run out tells the
// callback `true` (watched); closing before it is a skip and tells it `false`.
class DummyAdCanvas : public engine::Component {
public:
    float timeMax = 20;
    float time = 0;
    engine::Ref<engine::Text> countLabel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> titleLabel;
    bool isActive = false;
    bool rewarded = false;  // a reward video, which pays only when watched to the end
    std::function<void(bool)> callback;

    void showVideo(std::function<void(bool)> callback);
    void showInterstitial();
    // The same screen, told on close like a video, so whoever showed it learns it closed.
    void showInterstitial(std::function<void(bool)> onClosed);
    // Bound to the close button.
    void hide();

    void update() override;

private:
    void show(const std::string& title, engine::Color panelColor, float seconds, bool reward,
              std::function<void(bool)> cb);
    void refreshCount();
};

}  // namespace QuillonAD
