#pragma once
#include "platform/scene/Component.hpp"
#include "platform/time/Clock.hpp"

namespace Tumblepaw::GameModule {

// The app's lifecycle: the ad service and attribution at start, a save and reminders when the
// app goes to the background, and the offline earnings on the first frame after every return
// (a cold start counts as one).
class AppManager : public engine::Component {
public:
    // Posted once each return has been paid: a pause and resume, a wall-clock gap, a cold start.
    static constexpr const char* RETURNED = "onReturn";

    bool hasResumed = false;
    // Seconds away, measured when the return happens: the once-a-second save stamps
    // `lastUpdated` and may run before this component's first frame after the return.
    double away = 0;
    // The device clock at the last frame: a frame far later than it means time away.
    engine::DateTime lastFrame_{0, engine::DateTime::Kind::Unspecified};

    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void update() override;
};

}  // namespace Tumblepaw::GameModule
