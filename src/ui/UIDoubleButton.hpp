#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "services/ADService.hpp"

namespace Tumblepaw {

// Offers a reward video for a window of doubled income and shows how much of it is left.
class UIDoubleButton : public engine::Component {
public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> overlay;
    float _time = 0;

    void onEnable() override { refresh(); }
    void update() override;
    void onClick();
    void refresh();

    // The dialog's answer: 0 "MOVIE" asks for a video, 1 "CANCEL" does nothing.
    static void onDialogResponse(int index);
    static void onRewardRes(QuillonAD::ADService::RewardRes res);
};

}  // namespace Tumblepaw
