#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "ui/DialogManager.hpp"

namespace Tumblepaw::UIModule {

// The message dialog: title, picture, message and a vertical list of buttons. The first button
// of the list is the model that extra buttons are copied from.
class DialogCanvas : public engine::Component {
public:
    std::string _title;
    std::string _message;
    std::string _imagePath;
    std::vector<std::string> _buttons;
    DialogManager::Param param;
    engine::Ref<engine::SceneNode> wrapper;

    // Replaces whatever the dialog shows; a replaced dialog's callback never runs.
    void show(const DialogManager::Param& p);
    void render();
    void hide();

    // The button entry that shows the video icon instead of a text.
    static constexpr const char* MOVIE = "MOVIE";
    // The entry that answers no; Esc presses it.
    static constexpr const char* CANCEL = "CANCEL";
    static constexpr const char* DANGER_SPRITE = "Sprites/UI/button_red";
    // Videos and ads wear the look's orange.
    static constexpr const char* VIDEO_SPRITE = "Sprites/UI/button_orange";

private:
    engine::SceneNode* panel() const;
    void renderButton(engine::SceneNode& button, int index);
    // Each button's own picture from the layout, so a danger button goes back to it later.
    std::vector<std::string> buttonSprites_;
};

}  // namespace Tumblepaw::UIModule
