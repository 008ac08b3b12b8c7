#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The daily gift's calendar of seven days. It opens by itself on the first start or return of a
// local calendar day while the gift waits (once the tutorial is over, and after whatever screen
// that start or return opened first), and from the tools fan at any time.
class DailyGiftCanvas : public engine::Component {
public:
    // The store key of the last day the calendar opened by itself.
    static constexpr const char* OFFERED_KEY = "DAILY_GIFT_OFFERED_DAY";
    // How long today's tick shows after a claim before the calendar closes.
    static constexpr float CLOSE_AFTER_CLAIM = 0.45f;

    engine::Ref<engine::SceneNode> wrapper;
    float _time = 0;

    void awake() override;
    void start() override;
    void update() override;

    void show();
    void hide();
    void render();
    void onClickButton(engine::SceneNode* btn);
    bool isShowing() const;

    // The calendar's line under the days.
    static std::string message();

private:
    // A start or return that may open the calendar.
    void arm();
    void offerOncePerDay();
    bool armed_ = false;
    float closeIn_ = 0;
};

}  // namespace Tumblepaw::UIModule
