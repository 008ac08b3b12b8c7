/*
 * Runs the real game in a GameHarness and checks that the settings screen changes the saved
 * config, the audio, the text and the running game as the player expects. Most tests share a
 * fixture that starts the game, skips the carousel and keeps pointers to the database and the
 * screen. Taps are injected as mouse input at a node's centre with a frame after each half, while
 * some steps call the screen's handlers directly. Restarting and choosing a language bring in a
 * new scene, so those tests look their objects up again before checking the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppDefine.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/MasterManager.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/Browser.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/AudioService.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;

namespace {

// The real game with the carousel skipped; the settings screen opened the way the HUD opens it.
class SettingsTest : public ::testing::Test {
protected:
    GameHarness h;
    // Borrowed from the running game and filled in by SetUp. After a restart both this and
    // settings belong to the old scene, so they must be fetched again before use.
    DatabaseManager* db = nullptr;
    UISettingCanvas* settings = nullptr;

    // A failed ASSERT in here makes gtest skip the test body, so the tests can use db and settings
    // without checking them for null.
    void SetUp() override {
        // Record mode goes on before the game starts. The two histories are static and outlive a
        // test, so they are emptied here; otherwise the tests that expect exactly one entry would
        // count those of earlier tests.
        engine::Browser::setRecordOnly(true);
        engine::Browser::clearHistory();
        engine::ShareSheet::clearHistory();
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        db = DatabaseManager::i();
        settings = h.scene().findObjectOfType<UISettingCanvas>(true);
        ASSERT_TRUE(db && settings);
        press(h.find("**/SkipButton"));  // the carousel lies over everything
        h.step();
    }
    // The switch is static too, so it is put back for tests that run later in the same process.
    void TearDown() override { engine::Browser::setRecordOnly(false); }

    // Child 0 is the Wrapper node that show and hide switch on and off. The component sits on its
    // parent, so "hidden" is always asked of this child and not of settings->node().
    engine::SceneNode* screen() { return settings->node()->child(0); }
    void openFromHud() {
        // This node is in no scene: the HUD's handler has just its name to tell which button was
        // clicked.
        engine::SceneNode button("SettingMenuButton");
        UIModule::UIManager::i()->onClickButton(&button);
    }
    // The row name is used twice in the path: "Merged" reads Statistics/Merged/MergedLabel. A row
    // that can't be found gives "<missing>", so the comparison fails with a readable text instead
    // of following a null pointer.
    std::string stat(const std::string& row) {
        engine::SceneNode* n =
            settings->node()->find("Wrapper/MenuPanel/Statistics/" + row + "/" + row + "Label");
        return n ? n->getComponent<engine::Text>()->text : "<missing>";
    }
    // Presses and releases at the centre of the node, the way a player taps it.
    void press(engine::SceneNode* n) {
        // ASSERT leaves this helper but not the test that called it: a null node is recorded as a
        // failure, no click is sent, and the caller goes on with its next line.
        ASSERT_NE(n, nullptr);
        auto r = engine::UiLayout::screenRectTopLeft(*n);
        ASSERT_TRUE(r);
        // The rectangle is x, y, width, height from the top left: {100, 40, 60, 20} is clicked at
        // 130, 50. It is measured on every press, so a node that has moved or grown is still hit
        // in its middle.
        float x = (*r)[0] + (*r)[2] / 2, y = (*r)[1] + (*r)[3] / 2;
        engine::Input::injectMouseDown(x, y);
        // The press and the release each get their own frame, so the game sees them as two
        // separate input states.
        h.step();
        engine::Input::injectMouseUp(x, y);
        h.step();
    }
    // The open message dialog's panel, or null.
    engine::SceneNode* dialogPanel() {
        engine::SceneNode* canvas = h.find("**/DialogCanvas");
        engine::SceneNode* panel = canvas ? canvas->find("Wrapper/Panel") : nullptr;
        // The canvas can be in the scene while nothing is shown, so finding the panel is not
        // enough; it counts as open when it and all its parents are active.
        return panel && panel->activeInHierarchy() ? panel : nullptr;
    }
    // The question's second button, the one that restarts.
    engine::SceneNode* restartButton() {
        engine::SceneNode* panel = dialogPanel();
        // Child 0 is Cancel and child 1 goes ahead. The top-level invitation has the same layout,
        // so its accepting button is found here as well. A hidden second button gives null.
        engine::SceneNode* b = panel ? panel->find("VButtons")->child(1) : nullptr;
        return b && b->activeInHierarchy() ? b : nullptr;
    }
    static std::string spriteOf(engine::SceneNode* n) {
        auto* img = n ? n->getComponent<engine::Image>() : nullptr;
        return img ? img->sprite : "<none>";
    }
    // Takes a path below MenuPanel. Nodes of the comfort page lie under another panel and have to
    // be passed to the other overload.
    void press(const std::string& name) {
        engine::SceneNode* b = settings->node()->find("Wrapper/MenuPanel/" + name);
        ASSERT_NE(b, nullptr) << name;
        press(b);
    }
};

}  // namespace

TEST_F(SettingsTest, StartsHiddenAndTheHudButtonOpensIt) {
    EXPECT_FALSE(screen()->activeSelf());
    openFromHud();
    EXPECT_TRUE(screen()->activeSelf());
    settings->hide();
    EXPECT_FALSE(screen()->activeSelf());
}

TEST_F(SettingsTest, StatisticsShowTheRunInTheirFormats) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the seconds are dropped. The last case
    // is a million seconds past 9999h 59m 59s, which would read 10277h 46m without the cap.
    struct Case {
        double playTime;
        double fastCount;
        int rewards;
        const char* time;
    } cases[] = {
        {3725, 1500, 3, "01h 02m"},
        {0, 0, 0, "00h 00m"},
        {9999.0 * 3600 + 59 * 60 + 59 + 1e6, 2.5e9, 12, "9999h 59m"},  // capped
    };
    // The level is what "Unlocked" shows. The merges are spread over two dogs, 4 and 7, so that
    // "Merged" has to be their sum, 11, and not the count of one of them.
    db->playerData->level = 6;
    AnimalLogic::getPlayerAnimalData(1)->mergeCount = 4;
    AnimalLogic::getPlayerAnimalData(2)->mergeCount = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        db->userConfigData->playTime = c.playTime;
        db->userConfigData->fastCount = c.fastCount;
        db->userConfigData->rewardCount = c.rewards;
        // From the second case on the screen is already open, and no frame runs before the labels
        // are read: show() itself has to refill them each time.
        settings->show();
        EXPECT_EQ(stat("Timeplay"), c.time);
        EXPECT_EQ(stat("FastForward"), GoldLogic::getGoldStr(c.fastCount));
        EXPECT_EQ(stat("Reward"), std::to_string(c.rewards));
        EXPECT_EQ(stat("Unlocked"), "6");
        EXPECT_EQ(stat("Merged"), "11");
    }
}

TEST_F(SettingsTest, PlayTimeCountsEveryFrameEvenWhileHidden) {
    ASSERT_FALSE(screen()->activeSelf());
    double before = db->userConfigData->playTime;
    h.advance(2.0);
    // The slack of 0.05 seconds is about three frames at sixty a second.
    EXPECT_NEAR(db->userConfigData->playTime - before, 2.0, 0.05);
}

TEST_F(SettingsTest, SlidersAndToggleTakeEffectAtOnceAndReopenWhereLeft) {
    settings->show();
    AudioService* audio = AudioService::Instance();
    // Both sources are checked before they are dereferenced below.
    ASSERT_TRUE(audio->CurrentAudioSource.get() && audio->SeAudioSource.get());
    settings->musicSlider->setValue(0.25f);  // notifies through the layout's binding
    settings->soundSlider->setValue(0.6f);
    settings->vibrationToggle->setIsOn(false);
    // No frame has run since the controls were set, so the volumes and the saved values must have
    // changed within the setters' notifications.
    EXPECT_FLOAT_EQ(audio->CurrentAudioSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->SeAudioSource->volume(), 0.6f);
    EXPECT_FLOAT_EQ(db->userConfigData->music, 0.25f);
    EXPECT_FLOAT_EQ(db->userConfigData->sound, 0.6f);
    EXPECT_FALSE(db->userConfigData->vibration);

    settings->hide();
    settings->show();
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), 0.6f);
    EXPECT_FALSE(settings->vibrationToggle->isOn);
}

TEST_F(SettingsTest, DraggingTheMusicSliderChangesTheVolume) {
    openFromHud();
    h.step();
    engine::SceneNode* slider = settings->musicSlider->node();
    auto r = engine::UiLayout::screenRectTopLeft(*slider);
    ASSERT_TRUE(r);
    // Two pixels in from the left edge, halfway down the track. The mouse never moves between
    // press and release, so the press alone has to bring the knob there.
    float y = (*r)[1] + (*r)[3] / 2, left = (*r)[0] + 2;
    engine::Input::injectMouseDown(left, y);
    h.step();
    engine::Input::injectMouseUp(left, y);
    h.step();
    float music = AudioService::Instance()->CurrentAudioSource->volume();
    // The exact value depends on how wide the track is on screen, so the test asks for a low one
    // and then that the saved setting equals the volume heard.
    EXPECT_LT(music, 0.2f);
    EXPECT_FLOAT_EQ(db->userConfigData->music, music);
}

// The knob is round and stays on its track at both ends, at every text size.
TEST_F(SettingsTest, TheSliderKnobIsRoundAndStaysOnItsTrack) {
    openFromHud();
    for (float scale : {1.0f, 1.5f}) {
        db->userConfigData->textScale = scale;
        ComfortLogic::apply();
        // The two ends test different edges: at 0 the knob could stick out on the left, at 1 on
        // the right. The vertical checks below hold at both and catch a knob taller than its
        // track.
        for (float value : {0.0f, 1.0f}) {
            settings->musicSlider->setValue(value);
            h.step(2);
            engine::SceneNode* track = settings->musicSlider->node();
            engine::SceneNode* knob = track->find("HandleArea/Handle");
            ASSERT_NE(knob, nullptr);
            auto t = engine::UiLayout::screenRectTopLeft(*track),
                 k = engine::UiLayout::screenRectTopLeft(*knob);
            ASSERT_TRUE(t && k);
            SCOPED_TRACE(testing::Message() << "text size " << scale << ", value " << value);
            EXPECT_NEAR((*k)[2], (*k)[3], 1.0f) << "round, not an oval";
            // One pixel of slack for rounding: on a track from x 100 to 300 the knob may reach
            // from 99 to 301.
            EXPECT_GE((*k)[0], (*t)[0] - 1);
            EXPECT_LE((*k)[0] + (*k)[2], (*t)[0] + (*t)[2] + 1);
            EXPECT_GE((*k)[1], (*t)[1] - 1);
            EXPECT_LE((*k)[1] + (*k)[3], (*t)[1] + (*t)[3] + 1);
        }
    }
}

TEST_F(SettingsTest, ButtonsReachTheirServicesAndRankingDoesNothing) {
    openFromHud();
    h.step();
    press("PolicyButton");
    ASSERT_EQ(engine::Browser::history().size(), 1u);
    // The privacy statement ships with the game and opens from its assets.
    EXPECT_EQ(engine::Browser::history()[0],
              engine::Browser::fileAddress(
                  (engine::Resources::root() / AppDefine::PRIVACY_PAGE).lexically_normal()));
    press("ShareButton");
    ASSERT_EQ(engine::ShareSheet::history().size(), 1u);
    EXPECT_NE(engine::ShareSheet::history()[0].text.find("I'm playing!"), std::string::npos);

    // Handed straight to the handler, as is the null sender after it. Neither may add to the two
    // histories or close the screen, so both counts stay at the 1 reached above.
    engine::SceneNode ranking("RankingButton");
    settings->onClickButton(&ranking);
    settings->onClickButton(nullptr);
    EXPECT_EQ(engine::Browser::history().size(), 1u);
    EXPECT_EQ(engine::ShareSheet::history().size(), 1u);
    EXPECT_TRUE(screen()->activeSelf());
}

TEST_F(SettingsTest, RestoreStartsANewRunKeepingSettingsAndRaisingRebirths) {
    // The level and the merges belong to the run and must go; the music volume and the
    // fast-forward count are in the user config and must survive.
    db->playerData->level = 5;
    AnimalLogic::getPlayerAnimalData(2)->mergeCount = 3;
    db->userConfigData->music = 0.4f;
    db->userConfigData->fastCount = 9;
    openFromHud();
    h.step();
    press("RestoreButton");
    // A double click on the restart: one restart, one rebirth.
    ASSERT_NE(restartButton(), nullptr);
    // Measured once, before the first click. That click may take the button away, and the second
    // must still land on the same spot, as a real double click does.
    auto r = engine::UiLayout::screenRectTopLeft(*restartButton());
    ASSERT_TRUE(r);
    for (int click = 0; click < 2; ++click) {
        engine::Input::injectMouseDown((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
        h.step();
        engine::Input::injectMouseUp((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
        h.step();
    }
    h.step(2);
    // Fetched again because the restart has replaced the game's data; db and settings are not used
    // from here on.
    DatabaseManager* fresh = DatabaseManager::i();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->playerData->level, 1);
    EXPECT_FLOAT_EQ(fresh->userConfigData->music, 0.4f);
    EXPECT_EQ(fresh->userConfigData->fastCount, 9);
    // Stays 0 if the list has no entry for level 2, which fails the check below just as a rebirth
    // that was never counted would.
    int rebirth2 = 0;
    for (const auto& a : fresh->userAnimalDataList)
        if (a && a->level == 2) rebirth2 = a->rebirthCount;
    EXPECT_EQ(rebirth2, 1);
    // The new scene's screen is hidden again and the volume still applies.
    auto* again = h.scene().findObjectOfType<UISettingCanvas>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->node()->child(0)->activeSelf());
    EXPECT_FLOAT_EQ(AudioService::Instance()->CurrentAudioSource->volume(), 0.4f);
}

// Closing the card of the last level invites the restart; taking the invitation asks the usual
// question, and only its red button restarts.
TEST_F(SettingsTest, TheTopLevelInvitesARestartThatStillAsksFirst) {
    // The last entry of the master list is the top level; with the player already on it, closing
    // its card has to bring the invitation.
    auto top = MasterManager::animalMasterList.back();
    db->playerData->level = top->level;
    auto* dialogs = UIModule::DialogManager::i();
    dialogs->showAnimalLevelup(top);
    // Twenty frames, a third of a second, for the card to come up before it is closed.
    h.step(20);
    dialogs->animalLevelupCanvas->getComponent<UIModule::AnimalLevelupCanvas>()->hide();
    h.step(2);
    engine::SceneNode* panel = dialogPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->find("TitleLabel")->getComponent<engine::Text>()->text, "Top of the island!");
    const std::string invite = panel->find("MessageLabel")->getComponent<engine::Text>()->text;
    // No rebirth yet means a bonus of x1, and the first one makes it x1.5.
    EXPECT_NE(invite.find("from x1 to x1.5"), std::string::npos) << invite;
    // On the invitation this same second button accepts the offer, which must lead to the question
    // and not to a restart.
    press(restartButton());
    h.step(20);
    // The same DatabaseManager instance is the sign that no reload took place. The panel is then
    // looked up afresh, since another message is now expected in it.
    ASSERT_EQ(DatabaseManager::i(), db) << "no restart without the question";
    panel = dialogPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->find("TitleLabel")->getComponent<engine::Text>()->text, "Restart the game?");
    EXPECT_EQ(spriteOf(restartButton()), "Sprites/UI/button_red");
}

// One tap on the restart button only asks; the question says what goes and what stays, and
// both ways of saying no keep the run.
TEST_F(SettingsTest, RestoreAsksFirstAndEitherCancelKeepsTheRun) {
    struct Case {
        const char* name;
        bool byEsc;
    } cases[] = {{"the Cancel button", false}, {"Esc", true}};
    db->playerData->level = 8;
    db->playerData->gold = 5e6;
    // One earlier rebirth of the level 8 dog. Each rebirth adds a half to the bonus, so it stands
    // at x1.5 and the question must promise x2 after this restart.
    db->userAnimalDataList.push_back(
        std::make_shared<PermanentUserAnimalData>(PermanentUserAnimalData{8, 1}));
    // The number of box items is kept to show that a cancelled restart has not emptied them, even
    // if the database object is still the same.
    const size_t items = db->boxItemDataList.size();
    EXPECT_EQ(spriteOf(settings->node()->find("Wrapper/MenuPanel/RestoreButton")), "Sprites/UI/button_red");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case the settings are still open from the first, so this also opens them
        // over themselves.
        openFromHud();
        h.step();
        press("RestoreButton");
        engine::SceneNode* panel = dialogPanel();
        ASSERT_NE(panel, nullptr);
        const std::string message = panel->find("MessageLabel")->getComponent<engine::Text>()->text;
        EXPECT_NE(message.find("level 8"), std::string::npos) << message;
        EXPECT_NE(message.find(GoldLogic::getGoldStr(5e6) + " gold"), std::string::npos) << message;
        EXPECT_NE(message.find("every dog"), std::string::npos) << message;
        // The best level's bonus now and after this restart.
        EXPECT_NE(message.find("rebirth bonus grows from x1.5 to x2."), std::string::npos) << message;
        engine::SceneNode* cancel = panel->find("VButtons")->child(0);
        EXPECT_EQ(cancel->getComponentInChildren<engine::Text>()->text, "Cancel") << "Cancel comes first";
        EXPECT_EQ(spriteOf(restartButton()), "Sprites/UI/button_red");
        EXPECT_NE(spriteOf(cancel), "Sprites/UI/button_red");
        if (c.byEsc) {
            // One Esc must close the question and nothing beneath it; the settings screen is
            // checked to be still open below.
            ASSERT_TRUE(engine::Keyboard::injectKey("Escape"));
            h.step();
        } else {
            press(cancel);
        }
        h.step(2);
        EXPECT_EQ(dialogPanel(), nullptr) << "the question closed";
        EXPECT_TRUE(screen()->activeSelf()) << "the settings stay";
        ASSERT_EQ(DatabaseManager::i(), db) << "no reload";
        EXPECT_EQ(db->playerData->level, 8);
        EXPECT_EQ(db->playerData->gold, 5e6);
        EXPECT_EQ(db->boxItemDataList.size(), items);
    }
}

// The device speaks English here; the player picks German in the list and keeps it.
TEST(SettingsLanguageTest, TheChosenLanguageIsSavedAndEveryTextReadsItAfterwards) {
    GameHarness::Options o;
    o.language = "";
    // Built here and not taken from the fixture, because the options have to be passed when the
    // harness is constructed.
    GameHarness h(o);
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    // Takes the component on each call instead of keeping one, so the same reader works on the old
    // scene, on the new one and on the HUD. A missing screen or node gives "<missing>".
    auto text = [&](engine::Component* screen, const std::string& path) {
        engine::SceneNode* n = screen ? screen->node()->find(path) : nullptr;
        return n ? n->getComponent<engine::Text>()->text : std::string("<missing>");
    };
    auto* settings = h.scene().findObjectOfType<UISettingCanvas>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(text(settings, "Wrapper/MenuPanel/Title"), "Settings");
    settings->show();
    h.step();
    EXPECT_EQ(text(settings, "Wrapper/MenuPanel/Language/LanguageButton/Label"), "English");
    // As with the HUD button, a loose node with the right name stands for the row picked in the
    // list.
    engine::SceneNode pick("Language_de");
    settings->onClickButton(&pick);
    h.step(2);
    // Everything is looked up again after the frames above, because the choice loads a new scene.
    // The HUD's label is read as well, to show that the language reaches beyond the settings
    // screen.
    DatabaseManager* db = DatabaseManager::i();
    ASSERT_TRUE(db && db->userConfigData);
    EXPECT_EQ(db->userConfigData->langType, LangType::GERMAN);
    EXPECT_TRUE(db->userConfigData->langChosen);
    auto* again = h.scene().findObjectOfType<UISettingCanvas>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(text(again, "Wrapper/MenuPanel/Title"), "Einstellungen");
    EXPECT_EQ(text(again, "Wrapper/MenuPanel/Language/LanguageButton/Label"), "Deutsch");
    EXPECT_EQ(text(UIModule::UIManager::i(), "SellWrapper/Label"), "VERKAUFEN");
    // The settings screen is open again on the new scene.
    EXPECT_TRUE(again->node()->child(0)->activeSelf());
}

TEST_F(SettingsTest, TheComfortPageSetsEachOptionTheWayAPlayerTapsIt) {
    openFromHud();
    h.step();
    press("ComfortButton");
    engine::SceneNode* page = settings->node()->find("Wrapper/ComfortPanel");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_FALSE(settings->node()->find("Wrapper/MenuPanel")->activeSelf());

    // A reference to the live config, so each check below reads what the last tap has just saved.
    // It stays valid because nothing in this test reloads the game.
    const PermanentUserConfigData& c = *db->userConfigData;
    EXPECT_FALSE(c.tapToMove || c.reducedMotion);
    EXPECT_TRUE(c.showLevels) << "level numbers show until the player hides them";
    EXPECT_EQ(c.textScale, 1.0f);
    for (const char* row : {"TapToMove", "ShowLevels", "ReducedMotion"})
        press(page->find(std::string(row) + "/Toggle"));
    // Each switch was tapped once and so is the opposite of its start: off, on, off has become on,
    // off, on.
    EXPECT_TRUE(c.tapToMove && !c.showLevels && c.reducedMotion);
    EXPECT_TRUE(engine::TweenManager::instance().reducedMotion());

    struct Size {
        const char* button;
        float scale;
    } sizes[] = {{"TextSize150", 1.5f}, {"TextSize125", 1.25f}, {"TextSize100", 1.0f}, {"TextSize150", 1.5f}};
    // 150 comes first because 100 is already set at the start, so every tap in the list changes
    // something. The last one goes from 100 back to 150, so a size can be chosen again after
    // another was picked.
    for (const Size& s : sizes) {
        press(page->find(std::string("TextSizeChoice/") + s.button));
        EXPECT_EQ(c.textScale, s.scale) << s.button;
        EXPECT_EQ(engine::Text::userScale(), s.scale) << s.button;
        // The chosen size alone is filled and carries the check mark; the others are light
        // options, never the grey of what can't be pressed.
        for (const char* b : {"TextSize100", "TextSize125", "TextSize150"}) {
            engine::SceneNode* option = page->find(std::string("TextSizeChoice/") + b);
            const bool chosen = std::string(b) == s.button;
            EXPECT_EQ(option->find("Check")->activeSelf(), chosen) << s.button << " " << b;
            EXPECT_EQ(option->getComponent<engine::Image>()->sprite,
                      chosen ? "Sprites/UI/button_blue" : "Sprites/UI/button_option")
                << s.button << " " << b;
        }
    }

    press(page->find("CloseButton"));
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(screen()->activeSelf());
    // Closed and reopened to check that the switches show the saved choices and not their first
    // state.
    settings->hide();
    settings->show();
    EXPECT_TRUE(settings->tapToMoveToggle->isOn && !settings->showLevelsToggle->isOn &&
                settings->reducedMotionToggle->isOn);
}

// On a desktop the switch can only be felt through a gamepad: it says so while none is plugged
// in, and the note goes as soon as one arrives.
TEST_F(SettingsTest, TheVibrationSwitchSaysItNeedsAGamepadUntilOneIsPluggedIn) {
    openFromHud();
    h.step();
    engine::SceneNode* note = screen()->find("MenuPanel/Vibration/NeedsPad");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeInHierarchy());
    engine::Gamepad::injectConnected(engine::Gamepad::Style::PlayStation);
    // The note follows the pad while the screen stays open, so one frame is enough and the
    // settings need not be reopened.
    h.step();
    EXPECT_FALSE(note->activeInHierarchy());
    // An empty value unplugs the pad: the note must come back, and no injected pad is left
    // connected when the test ends.
    engine::Gamepad::injectConnected(std::nullopt);
    h.step();
    EXPECT_TRUE(note->activeInHierarchy());
}
