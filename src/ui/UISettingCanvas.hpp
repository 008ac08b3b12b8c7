#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace Tumblepaw {

// The settings screen (volumes, vibration, statistics, review/share/policy/restart) and the
// play-time counter, which runs every frame whether the screen is open or not. The first child
// is the screen itself, switched on and off.
class UISettingCanvas : public engine::Component {
public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Toggle> vibrationToggle;

    void show();
    void hide();
    void change();
    void onClickButton(engine::SceneNode* btn);

    void onEnable() override;
    void update() override;

private:
    void askRestart();
    void applyVolumes();
    void _renderSettings();
    void _renderStatistics();
    void setLabel(const char* path, const std::string& text);
};

}  // namespace Tumblepaw
