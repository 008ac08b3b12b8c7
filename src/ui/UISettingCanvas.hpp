#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

#include <string>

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
    // The comfort page ("Wrapper/ComfortPanel"), opened from the menu's "ComfortButton".
    engine::Ref<engine::Toggle> tapToMoveToggle;
    engine::Ref<engine::Toggle> showLevelsToggle;
    engine::Ref<engine::Toggle> reducedMotionToggle;

    void show();
    void hide();
    void change();
    void onClickButton(engine::SceneNode* btn);
    // Back from the comfort page to the menu.
    void hideComfort();
    // The player's language: saved, then the scene starts again so every text reads it; the
    // settings screen opens again on the new scene. `code` is a column code of the table.
    void chooseLanguage(const std::string& code);

    void onEnable() override;
    void update() override;

private:
    void askRestart();
    void applyVolumes();
    void _renderSettings();
    void _renderStatistics();
    void _renderComfort();
    void showComfort();
    void setTextScale(float scale);
    void setLabel(const char* path, const std::string& text);
    void showLanguageList(bool on);
    static inline bool reopenAfterReload_ = false;
};

}  // namespace Tumblepaw
