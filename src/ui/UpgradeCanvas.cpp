/*
 * Shows one button per upgrade kind with its level and price, and passes purchases on to
 * UpgradeLogic. Levels, prices and the decision to sell all stay there; this screen reads them
 * again on each render(). It is drawn on opening, after a purchase, and about once a second while
 * showing.
 */
#include "ui/UpgradeCanvas.hpp"

#include "master/StringMasterManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/AudioService.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::UIModule {

namespace {

// Accepts a null root, and skips a missing node or one without a text.
void setText(engine::SceneNode* root, const char* path, const std::string& text) {
    engine::SceneNode* n = root ? root->find(path) : nullptr;
    if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a kind is added. buttonName() is built the same way and needs the new kind too.
const char* labelKey(UpgradeLogic::Kind kind) {
    switch (kind) {
        case UpgradeLogic::Kind::DROP_LEVEL:
            return "UPGRADE_DROP_LEVEL";
        case UpgradeLogic::Kind::DROP_SPEED:
            return "UPGRADE_DROP_SPEED";
        case UpgradeLogic::Kind::GIFT_RATE:
            return "UPGRADE_GIFT_RATE";
    }
    return "";
}

}  // namespace

// render() finds the button under "Panel" by this name and onClickButton() matches the clicked
// node against it, so the layout must use exactly these names.
const char* UpgradeCanvas::buttonName(UpgradeLogic::Kind kind) {
    switch (kind) {
        case UpgradeLogic::Kind::DROP_LEVEL:
            return "DropLevelButton";
        case UpgradeLogic::Kind::DROP_SPEED:
            return "DropSpeedButton";
        case UpgradeLogic::Kind::GIFT_RATE:
            return "GiftRateButton";
    }
    return "";
}

// Finds the wrapper that the other methods work on and starts with the screen closed.
void UpgradeCanvas::awake() {
    wrapper = node()->find("Wrapper");
    if (!wrapper) engine::log::error("upgrades screen is missing its wrapper");
    if (wrapper) wrapper->setActive(false);
}

void UpgradeCanvas::update() {
    _time += engine::Time::deltaTime();
    if (_time < 1) return;
    // Starts again from zero and drops the remainder: a step from 0.8 to 1.2 leaves 0, not 0.2.
    // The refresh is therefore slightly slower than once a second, which is enough for prices.
    _time = 0;
    if (isShowing()) render();  // gold keeps coming in: a price becomes affordable
}

bool UpgradeCanvas::isShowing() const {
    return wrapper && wrapper->activeSelf();
}

void UpgradeCanvas::show() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    // Puts the next timed refresh a full second after the draw below.
    _time = 0;
    render();
    ScreenFade::open(wrapper.get());
}

void UpgradeCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

void UpgradeCanvas::render() {
    engine::SceneNode* panel = wrapper ? wrapper->find("Panel") : nullptr;
    if (!panel) return;
    for (UpgradeLogic::Kind kind : UpgradeLogic::KINDS) {
        engine::SceneNode* b = panel->find(buttonName(kind));
        if (!b) continue;
        const int level = UpgradeLogic::level(kind);
        // At or above the highest level the note reads as maxed and no price is asked for.
        const bool top = level >= UpgradeLogic::maxLevel(kind);
        // Whether the button can be pressed comes from canBuy() alone, not from the note.
        if (auto* button = b->getComponent<engine::Button>())
            button->interactable = UpgradeLogic::canBuy(kind);
        setText(b, "Label", StringMasterManager::get(labelKey(kind), {std::to_string(level)}));
        setText(b, "Note",
                top ? StringMasterManager::get("UPGRADE_MAX")
                    : StringMasterManager::get("UPGRADE_PRICE",
                                               {GoldLogic::getGoldStr(UpgradeLogic::price(kind))}));
    }
}

void UpgradeCanvas::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "CloseButton") {
        hide();
        return;
    }
    // The name test must come first: && then calls buy() for the tapped kind alone, where the
    // reverse order would try to buy all of them. The sound and redraw follow a successful buy();
    // the redraw covers all buttons, since the gold spent may put another upgrade out of reach.
    for (UpgradeLogic::Kind kind : UpgradeLogic::KINDS)
        if (btn->name == buttonName(kind) && UpgradeLogic::buy(kind)) {
            if (auto* audio = AudioService::Instance()) audio->PlaySe("Yeah_2", 1, 1);
            render();
        }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<UpgradeCanvas>("UpgradeCanvas")
                            .op("show", &UpgradeCanvas::show)
                            .op("hide", &UpgradeCanvas::hide)
                            .op("onClickButton", &UpgradeCanvas::onClickButton)
                            .done();
}

}  // namespace Tumblepaw::UIModule
