/*
 * Opens the new-level dialog through DialogManager and checks what it shows, logs, plays, asks for
 * and shares. The tests pass a row of the animal table to showAnimalLevelup, press the panel's
 * buttons with tap and then read labels, log lines or counters. The fixture adds a ReviewManager
 * and counts the onReview notifications, so a review request can be checked as a number.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "master/MasterManager.hpp"
#include "platform/sdk/Browser.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/AudioService.hpp"
#include "services/ReviewManager.hpp"
#include "services/ShareWrapper.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogTestFixture.hpp"

using namespace Tumblepaw;
using UIModule::AnimalLevelupCanvas;

namespace {

class LevelupCanvasTest : public DialogTestFixture {
protected:
    ReviewManager* review = nullptr;
    // Notifications add up over a whole test; a test with several cases must zero this itself.
    int reviews = 0;

    void SetUp() override {
        // The base is set up first here and torn down last below, so this fixture's own steps run
        // while the base's scene is there.
        DialogTestFixture::SetUp();
        engine::Browser::setRecordOnly(true);
        engine::ShareSheet::clearHistory();
        engine::SceneNode* n = h.scene().createRoot("ReviewManager");
        review = n->addComponent<ReviewManager>();
        engine::NotificationCenter::instance().addObserver(
            n->addComponent<engine::Component>(), "onReview",
            [this](const engine::Notification&) { ++reviews; });
    }
    void TearDown() override {
        engine::Browser::reset();
        engine::ShareSheet::clearHistory();
        DialogTestFixture::TearDown();
    }
    // Gives the first row with this level, or null when there is none, so the levels the tests ask
    // for must exist in the table.
    static std::shared_ptr<const AnimalMaster> row(int level) {
        for (const auto& m : MasterManager::animalMasterList)
            if (m->level == level) return m;
        return nullptr;
    }
    // Valid only once a dialog has been shown, because the canvas reference is followed unchecked.
    AnimalLevelupCanvas* screen() {
        return dialogs->animalLevelupCanvas->getComponent<AnimalLevelupCanvas>();
    }
    engine::SceneNode* panel() { return dialogs->animalLevelupCanvas->find("Wrapper/Panel"); }
    // The reference is tested first, so this is false, not a crash, before the dialog has been
    // made.
    bool screenShown() { return dialogs->animalLevelupCanvas && shown(dialogs->animalLevelupCanvas.get()); }
    // The title is compared as well, so another message in the same canvas does not pass for the
    // review question.
    bool reviewDialogShown() {
        return dialogs->dialogCanvas && shown(dialogs->dialogCanvas->child(0)) &&
               dialogs->dialogCanvas->getComponent<UIModule::DialogCanvas>()->_title == "REVIEW?";
    }
    // Counts from 0: in the closing test below, button 0 leads to a review and button 1 to none.
    engine::SceneNode* reviewButton(int i) {
        return dialogs->dialogCanvas->child(0)->child(0)->find("VButtons")->child(i);
    }
};

TEST_F(LevelupCanvasTest, ShowsTheAnimalAndReportsTheLevel) {
    db->userConfigData->playTime = 605;  // ten whole minutes
    struct Case {
        int level;
        int tutorialClear;
    } cases[] = {{7, 0}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The counts below are per level, so lines logged by the case before must go.
        log.clear();
        auto master = row(c.level);
        ASSERT_TRUE(master);
        dialogs->showAnimalLevelup(master);
        ASSERT_TRUE(screenShown());
        EXPECT_EQ(screen()->nameLabel->text, master->animal_name);
        // The level is padded to two digits: 7 reads "LEVEL 07".
        EXPECT_EQ(screen()->levelLabel->text, fmt::format("LEVEL {:02d}", c.level));
        EXPECT_EQ(screen()->image->sprite, "Sprites/Animals/" + master->sprite_file_name);
        EXPECT_EQ(logged("ANALYTICS_EVENT: LEVEL_UP"), 2) << "the content selection and LEVEL_UP_TO_";
        EXPECT_EQ(logged("ANALYTICS_EVENT: LEVEL_UP_TO_" + std::to_string(c.level)), 1);
        EXPECT_EQ(logged("ANALYTICS_EVENT: TUTORIAL_CLEAR"), c.tutorialClear);
        tap(panel()->find("CloseButton"));
        EXPECT_FALSE(screenShown());
    }
}

TEST_F(LevelupCanvasTest, TheCheersFollowAtTwoTenthsAndHalfASecondLater) {
    auto* audio = AudioService::Instance();
    // With the dictionary emptied, finding a clip in it later shows that the clip was fetched
    // after this point.
    audio->AudioClipDict.clear();
    dialogs->showAnimalLevelup(row(3));
    tap(panel()->find("CloseButton"));  // the cheers do not depend on the screen
    // The checks fall at 0.1, 0.25 and 0.8 seconds. The first cheer is due at 0.2 and the second
    // at 0.2 + 0.5 = 0.7, so each check sits clear of the moment it guards.
    h.advance(0.1);
    EXPECT_FALSE(audio->AudioClipDict.count("Wow_2"));
    h.advance(0.15);
    EXPECT_TRUE(audio->AudioClipDict.count("Wow_2"));
    EXPECT_FALSE(audio->AudioClipDict.count("NOUSE_pafupafu"));
    h.advance(0.55);
    EXPECT_TRUE(audio->AudioClipDict.count("NOUSE_pafupafu"));
}

TEST_F(LevelupCanvasTest, ClosingLevelTenAsksForAReview) {
    // With in-app review the request goes out at once and no question appears; without it, the
    // answer in the dialog decides.
    struct Case {
        bool inApp;
        int pressed;  // -1: no dialog expected
        int reviews;
    } cases[] = {{true, -1, 1}, {false, 0, 1}, {false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        reviews = 0;
        review->_canReviewInApp = c.inApp;
        dialogs->showAnimalLevelup(row(10));
        tap(panel()->find("CloseButton"));
        ASSERT_EQ(reviewDialogShown(), c.pressed >= 0);
        if (c.pressed >= 0) tap(reviewButton(c.pressed));
        EXPECT_FALSE(reviewDialogShown());
        EXPECT_EQ(reviews, c.reviews);
    }
    // Other levels close quietly.
    dialogs->showAnimalLevelup(row(9));
    // The last case left in-app review off and the counter at 0, so a question or a request from
    // level 9 would show up in either check.
    tap(panel()->find("CloseButton"));
    EXPECT_FALSE(reviewDialogShown());
    EXPECT_EQ(reviews, 0);
}

TEST_F(LevelupCanvasTest, ClosingTwiceAsksForOneReview) {
    review->_canReviewInApp = true;
    dialogs->showAnimalLevelup(row(10));
    engine::SceneNode* close = panel()->find("CloseButton");
    tap(close);
    tap(close);
    // A third way to close, past the button: the request must belong to the first close, not to
    // each call.
    screen()->hide();
    EXPECT_FALSE(screenShown());
    EXPECT_EQ(reviews, 1);
}

TEST_F(LevelupCanvasTest, ShareSendsAScreenshotWithTheNewFriendsName) {
    auto master = row(4);
    dialogs->showAnimalLevelup(master);
    tap(panel()->find("ShareButton"));
    EXPECT_TRUE(engine::ShareSheet::history().empty()) << "the screenshot takes a moment";
    h.advance(0.8);
    ASSERT_EQ(engine::ShareSheet::history().size(), 1u);
    EXPECT_EQ(engine::ShareSheet::history()[0].text,
              ShareWrapper::makeMessage("New Friend!\n" + master->animal_name));
    EXPECT_TRUE(screenShown()) << "sharing leaves the screen open";
}

}  // namespace
