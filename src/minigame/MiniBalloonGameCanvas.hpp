#pragma once
#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::MiniGame {

class BalloonScaler;

// Press to stop the balloon before it pops. The balloon grows one size unit a second and
// stops by itself once it passes five.
class MiniBalloonGameCanvas : public engine::Component {
public:
    static constexpr float MAX_SCALE = 5;

    float scale = 1;
    bool isActive = false;
    engine::Ref<engine::SceneNode> wrapper;
    engine::Ref<BalloonScaler> balloonScaler;
    // Told the size once the balloon stops, by a press or by itself.
    std::function<void(float)> onStop;

    void awake() override;
    void update() override;

    void init();
    void show();
    void hide();
    void tap();
    // Shows the balloon burst; init() brings the whole balloon back.
    void explode();
    // The close control before the press: the balloon goes away with no size, no prize and no
    // cooldown, and `onLeave` runs. Once it has stopped there is no way out but the result.
    void leave();
    std::function<void()> onLeave;

private:
    void showClose(bool on);
};

}  // namespace Tumblepaw::MiniGame
