/*
 * Carries settings between the saved user config and the screen's widgets, in both directions.
 * change() reads the widgets into the config and then applies volumes and comfort options;
 * _renderSettings() writes the config back to the widgets without raising change(). Clicks arrive
 * in onClickButton(), which picks the action from the clicked node's name. A language choice
 * reloads the scene, and a static flag carries the wish to reopen the screen over to the component
 * of the new scene. The update step also adds to the play time, which the statistics then show.
 */
#include "ui/UISettingCanvas.hpp"

#include <cstdint>
#include <string>

#include "core/AppDefine.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "game/DebugManager.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/sdk/Browser.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "presentation/AudioService.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/ReviewManager.hpp"
#include "services/ShareWrapper.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/RestartOffer.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw {

namespace {
// Borrowed pointer, null while there is no database or it holds no user config. Callers ask again
// each time and check the result instead of keeping it.
PermanentUserConfigData* config() {
    DatabaseManager* db = DatabaseManager::i();
    return db && db->userConfigData ? db->userConfigData.get() : nullptr;
}

// The name serves twice: as the child under "TextSizeChoice/" that _renderComfort() paints, and as
// the clicked node's name in onClickButton(). A renamed button must be renamed here too.
struct TextSizeChoice {
    const char* name;
    float scale;
};
// _renderComfort() compares these scales with == against the result of nearestTextScale(), so a
// size added here shows as chosen only if that function can return exactly the same float.
constexpr TextSizeChoice kTextSizes[] = {
    {"TextSize100", 1.0f}, {"TextSize125", 1.25f}, {"TextSize150", 1.5f}};

// Labels of the comfort options, by child path under the screen.
struct ComfortLabel {
    // Relative to "Wrapper/", which _renderComfort() puts in front.
    const char* path;
    const char* english;
    const char* key;
};
constexpr ComfortLabel kComfortLabels[] = {
    {"MenuPanel/ComfortButton/Label", "Comfort", "SETTING_COMFORT"},
    {"ComfortPanel/Title", "Comfort", "SETTING_COMFORT"},
    {"ComfortPanel/TapToMove/Label", "Tap to move", "SETTING_TAP_TO_MOVE"},
    {"ComfortPanel/ShowLevels/Label", "Level numbers", "SETTING_SHOW_LEVELS"},
    {"ComfortPanel/ReducedMotion/Label", "Reduce motion", "SETTING_REDUCED_MOTION"},
    {"ComfortPanel/TextSize/Label", "Text size", "SETTING_TEXT_SIZE"},
};
}  // namespace

// The saved volumes and comfort options take effect here, before the player opens the screen.
// Filling the widgets at this point also matters to change(), which reads all of them at once.
// hide() comes before the reopen check, since the other way round it would close the screen just
// reopened.
void UISettingCanvas::onEnable() {
    applyVolumes();
    ComfortLogic::apply();
    _renderSettings();
    _renderStatistics();
    hide();
    // Static, so it outlives the component that set it before the reload. It is cleared before
    // show(), so one language choice reopens the screen once and later enables leave it closed.
    if (reopenAfterReload_) {
        reopenAfterReload_ = false;
        show();
    }
}

// The play time must be added before the early return below, or it would stop counting while the
// screen is closed.
void UISettingCanvas::update() {
    if (PermanentUserConfigData* c = config()) c->playTime += engine::Time::deltaTime();
    // A pad may be plugged in or out while the screen is open.
    engine::SceneNode* screen = node()->child(0);
    if (!screen || !screen->activeSelf()) return;
    if (engine::SceneNode* note = screen->find("MenuPanel/Vibration/NeedsPad")) {
        const bool needs = !VibrationWrapper::hasMotor();
        // Compares first, so the node is switched when the motor comes or goes and not on each
        // frame.
        if (note->activeSelf() != needs) note->setActive(needs);
    }
}

// Starts on the menu page even if the comfort page was open when the screen was last closed. Both
// renders run again because merges, play time and the other counters may have moved on in the
// meantime.
void UISettingCanvas::show() {
    if (engine::SceneNode* screen = node()->child(0)) {
        screen->setActive(true);
        ScreenFade::open(screen);
    }
    hideComfort();
    _renderSettings();
    _renderStatistics();
}

// The language list is closed along with the screen, or it would still lie open at the next
// show().
void UISettingCanvas::hide() {
    showLanguageList(false);
    if (engine::SceneNode* screen = node()->child(0)) screen->setActive(false);
}

void UISettingCanvas::showLanguageList(bool on) {
    if (engine::SceneNode* list = node()->find("Wrapper/MenuPanel/LanguageList")) list->setActive(on);
}

// An unknown code or a missing config ends the call with nothing changed.
void UISettingCanvas::chooseLanguage(const std::string& code) {
    const StringMasterManager::Language* lang = StringMasterManager::languageOf(code);
    PermanentUserConfigData* c = config();
    if (!lang || !c) return;
    showLanguageList(false);
    // Skips the reload when nothing would change. All three tests are needed: a player already
    // running in "en" who never chose a language has langChosen false, so picking "en" still
    // records the choice; and if the language in use differs from the saved one, picking the saved
    // one still reloads.
    if (c->langChosen && c->langType == lang->type && StringMasterManager::getLang() == code) return;
    c->langType = lang->type;
    c->langChosen = true;
    // Written out before the reload. change() and setTextScale() set config fields without calling
    // save().
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    // Has to be set before reload(), because onEnable() on the new scene reads it.
    reopenAfterReload_ = true;
    if (engine::Scene* scene = engine::Scene::current()) scene->reload();
}

// Copies all the widgets, whichever one moved, so each must already show its config value when the
// player touches the first. _renderSettings() sees to that. A widget that isn't wired leaves its
// field as it was.
void UISettingCanvas::change() {
    PermanentUserConfigData* c = config();
    if (!c) return;
    if (engine::Slider* s = musicSlider.get()) c->music = s->value();
    if (engine::Slider* s = soundSlider.get()) c->sound = s->value();
    if (engine::Toggle* t = vibrationToggle.get()) c->vibration = t->isOn;
    if (engine::Toggle* t = tapToMoveToggle.get()) c->tapToMove = t->isOn;
    if (engine::Toggle* t = showLevelsToggle.get()) c->showLevels = t->isOn;
    if (engine::Toggle* t = reducedMotionToggle.get()) c->reducedMotion = t->isOn;
    applyVolumes();
    ComfortLogic::apply();
}

// Applies the size first and then redraws the choices, so the check mark moves to the tapped
// button. Tapping "TextSize125" arrives here as 1.25.
void UISettingCanvas::setTextScale(float scale) {
    PermanentUserConfigData* c = config();
    if (!c) return;
    c->textScale = scale;
    ComfortLogic::apply();
    _renderComfort();
}

// The menu and the comfort page take turns: this method and hideComfort() each switch one off and
// the other on. The page is drawn again on opening.
void UISettingCanvas::showComfort() {
    if (engine::SceneNode* menu = node()->find("Wrapper/MenuPanel")) menu->setActive(false);
    if (engine::SceneNode* page = node()->find("Wrapper/ComfortPanel")) page->setActive(true);
    _renderComfort();
}

void UISettingCanvas::hideComfort() {
    if (engine::SceneNode* page = node()->find("Wrapper/ComfortPanel")) page->setActive(false);
    if (engine::SceneNode* menu = node()->find("Wrapper/MenuPanel")) menu->setActive(true);
}

// Also called from _renderSettings() while the page is hidden, because the first label in the
// table belongs to the comfort button on the menu and needs its text before the page is ever
// opened.
void UISettingCanvas::_renderComfort() {
    engine::SceneNode* page = node()->find("Wrapper/ComfortPanel");
    PermanentUserConfigData* c = config();
    if (!page || !c) return;
    for (const ComfortLabel& l : kComfortLabels)
        if (engine::SceneNode* n = node()->find(std::string("Wrapper/") + l.path))
            if (auto* t = n->getComponent<engine::Text>()) t->text = StringWrapper::get(l.english, l.key);
    // The chosen size is filled and carries a check mark; the others are light, outlined
    // options that still look pressable (the grey is for what can't be pressed).
    float chosen = PermanentUserConfigData::nearestTextScale(c->textScale);
    // All the buttons are repainted, so the earlier choice loses its mark in the same pass. With
    // chosen at 1.25, "TextSize125" turns blue with white outlined text, and the 1.0 and 1.5
    // buttons go back to the option look.
    for (const TextSizeChoice& choice : kTextSizes)
        if (engine::SceneNode* b = page->find(std::string("TextSizeChoice/") + choice.name)) {
            const bool on = choice.scale == chosen;
            if (engine::SceneNode* check = b->find("Check")) check->setActive(on);
            if (auto* img = b->getComponent<engine::Image>())
                img->sprite = on ? "Sprites/UI/button_blue" : "Sprites/UI/button_option";
            if (auto* label = b->getComponentInChildren<engine::Text>(true)) {
                label->outline = on;
                label->color = engine::Color::fromHex(on ? "#FFFFFF" : "#4A2E14");
            }
        }
}

// Music and sound effects play through separate sources, each with its own saved volume. Without a
// config or an audio service nothing is set, and the next onEnable() or change() tries again.
void UISettingCanvas::applyVolumes() {
    PermanentUserConfigData* c = config();
    if (!c) return;
    AudioService* audio = AudioService::Instance();
    if (!audio) return;
    if (engine::AudioSource* music = audio->CurrentAudioSource.get()) music->setVolume(c->music);
    if (engine::AudioSource* se = audio->SeAudioSource.get()) se->setVolume(c->sound);
}

// The silent setters matter because change() copies all the widgets together. If setting the music
// slider raised it, the sound slider's old position would be written over the saved sound volume
// before the next line could show it.
void UISettingCanvas::_renderSettings() {
    PermanentUserConfigData* c = config();
    if (!c) return;
    // Without notifying: rendering must not write back through change().
    if (engine::Slider* s = musicSlider.get()) s->setValue(c->music, false);
    if (engine::Slider* s = soundSlider.get()) s->setValue(c->sound, false);
    if (engine::Toggle* t = vibrationToggle.get()) t->setIsOn(c->vibration, false);
    if (engine::Toggle* t = tapToMoveToggle.get()) t->setIsOn(c->tapToMove, false);
    if (engine::Toggle* t = showLevelsToggle.get()) t->setIsOn(c->showLevels, false);
    if (engine::Toggle* t = reducedMotionToggle.get()) t->setIsOn(c->reducedMotion, false);
    _renderComfort();
    // The language shown is the one in use (a --lang run may differ from the saved choice).
    const std::optional<std::string>& code = StringMasterManager::getLang();
    // Without a language in use this falls back to "en". A code that languageOf() doesn't know is
    // shown as the bare code in place of a native name.
    const StringMasterManager::Language* shown = StringMasterManager::languageOf(code.value_or("en"));
    engine::SceneNode* n = node()->find("Wrapper/MenuPanel/Language/LanguageButton/Label");
    if (engine::Text* t = n ? n->getComponent<engine::Text>() : nullptr)
        t->text = shown ? shown->nativeName : code.value_or("en");
}

// Fills one figure in the statistics block; the path is relative to
// "Wrapper/MenuPanel/Statistics/". A missing node or one without a text is passed over.
void UISettingCanvas::setLabel(const char* path, const std::string& text) {
    engine::SceneNode* n = node()->find(std::string("Wrapper/MenuPanel/Statistics/") + path);
    if (engine::Text* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}

// The figures come from three places: the level from the player data, merges summed over the
// animal list, and the rest from the user config. The level and config figures are drawn only if
// their source exists, and an absent one leaves its labels untouched.
void UISettingCanvas::_renderStatistics() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    if (db->playerData) setLabel("Unlocked/UnlockedLabel", std::to_string(db->playerData->level));
    // Summed in 64 bits; empty entries in the list count as nothing.
    int64_t merged = 0;
    for (const auto& a : db->playerAnimalDataList)
        if (a) merged += a->mergeCount;
    setLabel("Merged/MergedLabel", std::to_string(merged));
    if (PermanentUserConfigData* c = config()) {
        setLabel("Timeplay/TimeplayLabel", Quillon::DateUtil::toStr(c->playTime));
        setLabel("FastForward/FastForwardLabel", GoldLogic::getGoldStr(c->fastCount));
        setLabel("Reward/RewardLabel", std::to_string(c->rewardCount));
    }
}

// Node names in the layout are the contract here: a renamed button falls through to the end and
// does nothing.
void UISettingCanvas::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    const std::string& name = btn->name;
    if (name == "RestoreButton") {
        askRestart();
    } else if (name == "ReviewButton") {
        if (ReviewManager* review = ReviewManager::i()) review->RequestReview();
    } else if (name == "ShareButton") {
        ShareWrapper::share(StringWrapper::get("I'm playing!", "SHARE_MESSAGE_PLAYING"));
    } else if (name == "PolicyButton") {
        engine::Browser::openAsset(AppDefine::PRIVACY_PAGE);
    } else if (name == "ComfortButton") {
        showComfort();
    } else if (name == "LanguageButton") {
        showLanguageList(true);
    } else if (name == "LanguageCloseButton") {
        showLanguageList(false);
    } else if (name.rfind("Language_", 0) == 0) {
        // The rest of the name after the prefix is the language code: "Language_en" gives "en".
        // "LanguageButton" and "LanguageCloseButton" lack the underscore, so they can't match this
        // prefix.
        chooseLanguage(name.substr(std::string("Language_").size()));
    } else {
        for (const TextSizeChoice& choice : kTextSizes)
            if (name == choice.name) setTextScale(choice.scale);
    }
    // "RankingButton" and anything else: nothing.
}

// A restart wipes the run, so it asks first and says what goes, what stays and what it pays.
// Cancel comes first and is what Esc presses; the restart is a second, red button.
void UISettingCanvas::askRestart() {
    UIModule::RestartOffer::ask(false);
}

namespace {
// Registers the component with its fields and operations by name during static initialisation; the
// variable exists just to run this. The comfort page, language list and text sizes have no
// operation to open or set them, because onClickButton() reaches them.
const bool registered = engine::ComponentRegistry::instance()
                            .add<UISettingCanvas>("UISettingCanvas")
                            .field("musicSlider", &UISettingCanvas::musicSlider)
                            .field("soundSlider", &UISettingCanvas::soundSlider)
                            .field("vibrationToggle", &UISettingCanvas::vibrationToggle)
                            .field("tapToMoveToggle", &UISettingCanvas::tapToMoveToggle)
                            .field("showLevelsToggle", &UISettingCanvas::showLevelsToggle)
                            .field("reducedMotionToggle", &UISettingCanvas::reducedMotionToggle)
                            .op("show", &UISettingCanvas::show)
                            .op("hide", &UISettingCanvas::hide)
                            .op("change", &UISettingCanvas::change)
                            .op("onClickButton", &UISettingCanvas::onClickButton)
                            .op("hideComfort", &UISettingCanvas::hideComfort)
                            .done();
}

}  // namespace Tumblepaw
