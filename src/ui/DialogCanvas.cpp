/*
 * Fills one reusable node tree with whatever dialog is asked for. show() copies the request into
 * the fields, render() writes them to the nodes, and renderButton() wires each press to hide the
 * dialog and then report to the request's callback. Nodes carry over between dialogs, so each
 * render must undo what the last one left. show() has to come first, because it sets the wrapper
 * that leads to the panel.
 */
#include "ui/DialogCanvas.hpp"

#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::UIModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<DialogCanvas>("DialogCanvas").done();

void setText(engine::SceneNode* n, const std::string& text) {
    if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}
}  // namespace

engine::SceneNode* DialogCanvas::panel() const {
    engine::SceneNode* w = wrapper.get();
    return w ? w->child(0) : nullptr;
}

void DialogCanvas::show(const DialogManager::Param& p) {
    wrapper = node()->child(0);
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    _title = p.title;
    _message = p.message;
    _imagePath = p.imagePath;
    // An empty list becomes a single "OK", so there is a button to close the dialog with; param
    // keeps the list as given.
    _buttons = p.buttons.empty() ? std::vector<std::string>{"OK"} : p.buttons;
    param = p;
    render();
    ScreenFade::open(wrapper.get());
}

void DialogCanvas::render() {
    engine::SceneNode* root = panel();
    if (!root) {
        engine::log::error("dialog canvas has no panel");
        return;
    }
    engine::SceneNode* title = root->find("TitleLabel");
    engine::SceneNode* message = root->find("MessageLabel");
    engine::SceneNode* image = root->find("Image");
    engine::SceneNode* list = root->find("VButtons");

    if (title) {
        title->setActive(!_title.empty());
        setText(title, _title);
    }
    // Hidden first, so a dialog without a picture does not keep the one from the dialog before.
    if (image) image->setActive(false);
    if (message) {
        message->setActive(!_message.empty());
        setText(message, _message);
    }
    if (image && !_imagePath.empty()) {
        auto sprite = SpriteFinder::getSprite(_imagePath);
        if (auto* img = image->getComponent<engine::Image>())
            img->sprite = sprite ? sprite->path : std::string();
        image->setActive(true);
    }

    if (!list || list->childCount() == 0) {
        engine::log::error("dialog canvas has no button model");
        return;
    }
    auto spriteOf = [](engine::SceneNode* n) {
        auto* img = n ? n->getComponent<engine::Image>() : nullptr;
        return img ? img->sprite : std::string();
    };
    // Recorded once, before renderButton() first changes a picture; later the buttons may wear the
    // red or orange of an earlier dialog.
    if (buttonSprites_.empty())
        for (const auto& child : list->children()) buttonSprites_.push_back(spriteOf(child.get()));
    // Buttons are reused, not destroyed: when one entry follows a three-button dialog, children 1
    // and 2 stay hidden.
    for (const auto& child : list->children()) child->setActive(false);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        engine::SceneNode* button = list->child(i);
        if (!button) {
            std::string err;
            // With two buttons in the layout and three entries, i = 2 finds no child and copies
            // the first; the copy stays in the list for later dialogs.
            button = engine::cloneNode(*list->child(0), list, &err);
            if (!button) {
                engine::log::error("dialog button copy failed: {}", err);
                return;
            }
            // Child 0 may be wearing a danger or video picture when it is copied, so its recorded
            // picture is stored, and position i here keeps matching child i.
            buttonSprites_.push_back(buttonSprites_.empty() ? std::string() : buttonSprites_[0]);
        }
        button->setActive(true);
        renderButton(*button, static_cast<int>(i));
    }
}

void DialogCanvas::renderButton(engine::SceneNode& button, int index) {
    const std::string& entry = _buttons[static_cast<size_t>(index)];
    engine::SceneNode* icon = button.find("Image");
    if (auto* label = button.getComponentInChildren<engine::Text>(true)) label->text.clear();
    if (icon) icon->setActive(false);
    auto* label = button.getComponentInChildren<engine::Text>(true);
    // A video button says what it does right of its camera, clear of it.
    float inset = 0;
    // Other entries keep inset 0, which gives a former video button its full label width back.
    if (entry == MOVIE && icon && icon->rect)
        inset = icon->rect->anchoredPosition.x + icon->rect->sizeDelta.x + 8;
    if (label && label->node()->rect) {
        // For a label stretched across its button with a central pivot, this keeps inset free on
        // the left and pad on the right. Icon x 10 and width 40 give inset 58 and pad 16: the
        // label gets 74 narrower and its centre moves (58 - 16) / 2 = 21 right.
        const float pad = inset > 0 ? 16.0f : 0.0f;
        label->node()->rect->sizeDelta.x = -(inset + pad);
        label->node()->rect->anchoredPosition.x = (inset - pad) * 0.5f;
        label->node()->localPosition.x = (inset - pad) * 0.5f;
    }
    if (entry == MOVIE) {
        if (icon) {
            auto sprite = SpriteFinder::getSprite("Sprites/movieEmoji");
            if (auto* img = icon->getComponent<engine::Image>())
                img->sprite = sprite ? sprite->path : std::string();
            icon->setActive(true);
        }
        if (label) label->text = StringWrapper::get("Watch video", "DIALOG_WATCH_VIDEO");
    } else if (label) {
        // The entry still answers the callback; only what the button says is translated.
        label->text = entry == "OK"       ? StringWrapper::get(entry, "COMMON_OK")
                      : entry == "CANCEL" ? StringWrapper::get(entry, "COMMON_CANCEL")
                                          : entry;
    }

    if (auto* img = button.getComponent<engine::Image>();
        img && static_cast<size_t>(index) < buttonSprites_.size()) {
        // Danger wins when the same button is also a video button; the default -1 matches no
        // index.
        if (index == param.dangerButton) {
            auto sprite = SpriteFinder::getSprite(DANGER_SPRITE);
            img->sprite = sprite ? sprite->path : std::string(DANGER_SPRITE);
        } else if (entry == MOVIE) {
            auto sprite = SpriteFinder::getSprite(VIDEO_SPRITE);
            img->sprite = sprite ? sprite->path : std::string(VIDEO_SPRITE);
        } else {
            img->sprite = buttonSprites_[static_cast<size_t>(index)];
        }
    }

    auto* b = button.getComponent<engine::Button>();
    if (!b) return;
    // A reused button still has its last dialog's listener, which would answer with the old entry
    // as well.
    b->onClick.removeAllListeners();
    engine::Ref<DialogCanvas> self(this);
    // The capture copies the string: entry refers into _buttons, which the next show() replaces.
    b->onClick.addListener([self, index, entry] {
        DialogCanvas* canvas = self.get();
        if (!canvas) return;
        DialogManager::Response response{index, entry};
        // The dialog is closed before the callback runs, so the callback may open the next one;
        // that replaces `param`, hence the copy.
        canvas->hide();
        auto callback = canvas->param.callback;
        if (callback) callback(response);
    });
}

void DialogCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

}  // namespace Tumblepaw::UIModule
