#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

// The player's gold on the HUD's pill, written the one way gold is shown. The dogs' steady
// earnings gather here: the pill catches up with the real gold once a second, with a glint on
// its coin, rather than changing whenever a dog plays. Spending shows at once.
class GoldRenderer : public engine::Component {
public:
    static constexpr float TICK = 1.0f;  // seconds between two catch-ups
    static constexpr const char* GLINT_PATH = "Coin/Glint";

    engine::Ref<engine::Text> label;
    engine::Ref<engine::SceneNode> glint;  // under the pill, hidden between catch-ups

    void awake() override;
    void update() override;

    // The amount the pill shows now.
    double shownGold() const { return shown_; }

private:
    void show(double gold);
    void playGlint();

    double shown_ = 0;
    bool showing_ = false;
    float sinceTick_ = 0;
    bool counting_ = false;  // a claim's gold was landing last frame
};

}  // namespace Tumblepaw::UIModule
