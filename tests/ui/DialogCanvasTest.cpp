/*
 * Opens dialogs, bonus offers and the gold notice through the fixture's `dialogs` service, then
 * checks what they show, what a tap reports back and how the player's gold changes. Taps go in as
 * mouse presses at a node's centre, so layout and whatever covers a button take part in the
 * result. Several tests show one dialog after another on the same canvas, which catches state left
 * over from the previous one. In the bonus tests the video's outcome is set before its button is
 * tapped, and time is then advanced so the answer can arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogTestFixture.hpp"
#include "ui/GoldAlertCanvas.hpp"
#include "ui/ResumeBonusCanvas.hpp"

using namespace Tumblepaw;
using UIModule::DialogManager;

namespace {

class DialogCanvasTest : public DialogTestFixture {
protected:
    // Found by position, not by name, and without null checks: show a dialog before calling this
    // or `buttons()`.
    engine::SceneNode* panel() { return dialogs->dialogCanvas->child(0)->child(0); }
    engine::SceneNode* buttons() { return panel()->find("VButtons"); }
    // The canvas pointer is tested first so that this can also be asked when no dialog has been
    // shown yet. Open or closed is read from the canvas's first child.
    bool dialogOpen() { return dialogs->dialogCanvas && shown(dialogs->dialogCanvas->child(0)); }
    std::string text(engine::SceneNode* n) { return n->getComponentInChildren<engine::Text>(true)->text; }
    // The shown buttons' texts, top to bottom.
    std::vector<std::string> shownButtons() {
        std::vector<std::string> out;
        // Hidden buttons are skipped because a dialog with fewer entries leaves the surplus nodes
        // in place.
        for (const auto& b : buttons()->children())
            if (b->activeSelf()) out.push_back(text(b.get()));
        return out;
    }
};

TEST_F(DialogCanvasTest, ExtraButtonsAreCopiedFromTheFirstAndLaterDialogsHideThem) {
    std::vector<DialogManager::Response> got;
    auto p = DialogManager::createParam();
    p.title = "Pick";
    p.message = "Which one?";
    p.buttons = {"Red", "Green", "Blue"};
    p.callback = [&](const DialogManager::Response& r) { got.push_back(r); };
    dialogs->showDialog(p);

    ASSERT_TRUE(dialogOpen());
    ASSERT_EQ(buttons()->childCount(), 3u) << "the template holds two";
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"Red", "Green", "Blue"}));
    // The third button is the one beyond the template's two, so this also proves that a copy
    // reports its own index and text, not those of its source.
    tap(buttons()->child(2));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].index, 2);
    EXPECT_EQ(got[0].button, "Blue");
    EXPECT_FALSE(dialogOpen());

    // The second dialog sets neither title, buttons nor callback, so anything of the first that
    // survives would show up below.
    auto q = DialogManager::createParam();
    q.message = "Done";
    dialogs->showDialog(q);
    // Still 3: the added button is hidden, not destroyed.
    EXPECT_EQ(buttons()->childCount(), 3u);
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"OK"}) << "no buttons means OK";
    tap(buttons()->child(0));
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(got.size(), 1u) << "the new dialog has no callback, and the old one is gone";
}

TEST_F(DialogCanvasTest, ADangerButtonIsRedForItsDialogOnly) {
    auto sprites = [&] {
        std::vector<std::string> out;
        for (const auto& b : buttons()->children())
            if (b->activeSelf()) out.push_back(b->getComponent<engine::Image>()->sprite);
        return out;
    };
    auto plain = DialogManager::createParam();
    plain.buttons = {"A", "B", "C"};
    dialogs->showDialog(plain);
    // Read before any danger button has been shown, as the reference for the cases below. They
    // index it up to 2, so three buttons must be showing here.
    const std::vector<std::string> own = sprites();
    const std::string red = UIModule::DialogCanvas::DANGER_SPRITE;
    struct Case {
        int danger;
        std::vector<std::string> expected;
    } cases[] = {
        {1, {own[0], red, own[2]}},
        {2, {own[0], own[1], red}},  // a copied button too
        {-1, own},                   // and back to the layout's own pictures
    };
    // The order matters: each dialog replaces the one before without a close, so case 2 must also
    // clear the red from button 1, and -1 must clear it from the copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.danger);
        auto p = plain;
        p.dangerButton = c.danger;
        dialogs->showDialog(p);
        EXPECT_EQ(sprites(), c.expected);
    }
    // If the layout's own pictures were already red, the cases above could pass without anything
    // being repainted.
    EXPECT_NE(own[0], red);
    EXPECT_NE(own[1], red);
}

TEST_F(DialogCanvasTest, AMovieEntryShowsTheVideoIconBesideItsLabel) {
    std::vector<DialogManager::Response> got;
    auto p = DialogManager::createParam();
    p.message = "Watch a video?";
    p.buttons = {"MOVIE", "CANCEL"};
    p.callback = [&](const DialogManager::Response& r) { got.push_back(r); };
    dialogs->showDialog(p);

    engine::SceneNode* movie = buttons()->child(0);
    EXPECT_EQ(text(movie), "Watch video");
    ASSERT_TRUE(shown(movie->find("Image")));
    EXPECT_EQ(movie->find("Image")->getComponent<engine::Image>()->sprite, "Sprites/movieEmoji");
    EXPECT_EQ(movie->getComponent<engine::Image>()->sprite, "Sprites/UI/button_orange");
    auto labelRect = *engine::UiLayout::screenRect(*movie->find("Label"));
    auto iconRect = *engine::UiLayout::screenRect(*movie->find("Image"));
    EXPECT_GE(labelRect.x, iconRect.xMax());  // the words start right of the camera
    EXPECT_FALSE(shown(buttons()->child(1)->find("Image")));
    tap(movie);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].index, 0);
    // The response carries the entry as it was passed in, not the "Watch video" label shown for
    // it.
    EXPECT_EQ(got[0].button, "MOVIE");

    // The same button shows a text again once the entry is a text.
    p.buttons = {"OK"};
    dialogs->showDialog(p);
    EXPECT_EQ(text(buttons()->child(0)), "OK");
    EXPECT_FALSE(shown(buttons()->child(0)->find("Image")));
    EXPECT_NE(buttons()->child(0)->getComponent<engine::Image>()->sprite, "Sprites/UI/button_orange");
}

TEST_F(DialogCanvasTest, OnlyTheGivenPartsShow) {
    struct Case {
        const char* title;
        const char* message;
        const char* image;
        bool titleShown, messageShown, imageShown;
    } cases[] = {
        {"", "Only words", "", false, true, false},
        {"Hello", "", "Sprites/Treasure", true, false, true},
        {"Hello", "And more", "Sprites/Treasure", true, true, true},
    };
    // No dialog is closed between cases, so the second must hide the message the first showed, and
    // the third must bring it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.message + "|" + c.image);
        auto p = DialogManager::createParam();
        p.title = c.title;
        p.message = c.message;
        p.imagePath = c.image;
        dialogs->showDialog(p);
        EXPECT_EQ(shown(panel()->find("TitleLabel")), c.titleShown);
        EXPECT_EQ(shown(panel()->find("MessageLabel")), c.messageShown);
        EXPECT_EQ(shown(panel()->find("Image")), c.imageShown);
        EXPECT_EQ(shownButtons(), std::vector<std::string>{"OK"});
        if (c.messageShown) {
            EXPECT_EQ(text(panel()->find("MessageLabel")), c.message);
        }
        if (c.imageShown) {
            EXPECT_EQ(panel()->find("Image")->getComponent<engine::Image>()->sprite, c.image);
        }
    }
}

TEST_F(DialogCanvasTest, ADoubleTapAnswersOnceAndLandsNowhereOnceTheDialogHasClosed) {
    int answers = 0;
    auto p = DialogManager::createParam();
    p.buttons = {"OK", "CANCEL"};
    p.callback = [&](const DialogManager::Response&) { ++answers; };
    dialogs->showDialog(p);
    // Kept from before the close, since the second tap aims at the same node after its dialog has
    // gone.
    engine::SceneNode* ok = buttons()->child(0);
    tap(ok);
    tap(ok);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(DialogCanvasTest, ACallbackCanOpenTheLoadErrorOnTheSameCanvas) {
    auto p = DialogManager::createParam();
    p.title = "Video?";
    p.buttons = {"MOVIE"};
    // Runs while the first dialog is still handling its tap. Closing that dialog must not take the
    // new one down with it.
    p.callback = [](const DialogManager::Response&) { DialogManager::showDialogRewardError(); };
    dialogs->showDialog(p);
    tap(buttons()->child(0));
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(text(panel()->find("TitleLabel")), "Now Loading...");
    EXPECT_EQ(text(panel()->find("MessageLabel")), "Again later.");
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"OK"});
}

class BonusTest : public DialogCanvasTest {
protected:
    UIModule::ResumeBonusCanvas* bonus() {
        return dialogs->resumeBonusCanvas->getComponent<UIModule::ResumeBonusCanvas>();
    }
    // Null-checked because the tests also ask this when no notice has come up. `alertText()` has
    // no such check, so assert this first.
    bool alertShown() { return dialogs->goldAlertCanvas && shown(dialogs->goldAlertCanvas->find("Wrapper")); }
    std::string alertText() { return text(dialogs->goldAlertCanvas->find("Wrapper/GoldLabel")); }
};

TEST_F(BonusTest, AWatchedVideoTriplesTheBonusAndTheNoticeShowsTheTotal) {
    db->playerData->gold = 1000;  // already credited
    dialogs->showResumeBonus(1000, 3600);
    ASSERT_TRUE(shown(bonus()->node()));
    EXPECT_EQ(bonus()->goldLabel->text, GoldLogic::getGoldStr(1000));

    videoEnds(engine::RewardOutcome::Watched);
    tap(bonus()->node()->find("Wrapper/Panel/MovieButton"));
    h.advance(0.2);
    // The 1000 is already in the purse, so the video adds only the missing 2000: 1000 + 2000 =
    // 3000.
    EXPECT_DOUBLE_EQ(db->playerData->gold, 3000);
    EXPECT_EQ(db->userConfigData->rewardCount, 1);
    EXPECT_FALSE(shown(bonus()->node()));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertText(), GoldLogic::getGoldStr(3000));
}

TEST_F(BonusTest, ADoubleTapOnTheVideoButtonPaysOneVideo) {
    db->playerData->gold = 1000;
    dialogs->showResumeBonus(1000, 3600);
    videoEnds(engine::RewardOutcome::Watched);
    engine::SceneNode* movie = bonus()->node()->find("Wrapper/Panel/MovieButton");
    tap(movie);
    tap(movie);  // while the first video's answer is on its way
    h.advance(0.3);
    // A second payment would add another 2000 and make 5000.
    EXPECT_DOUBLE_EQ(db->playerData->gold, 3000);
    EXPECT_EQ(db->userConfigData->rewardCount, 1);
    EXPECT_FALSE(shown(bonus()->node()));
}

TEST_F(BonusTest, NoVideoOrACancelledOneKeepsTheOfferOpenAndAddsNothing) {
    struct Case {
        engine::RewardOutcome outcome;
        bool errorShown;
    } cases[] = {{engine::RewardOutcome::NotLoaded, true}, {engine::RewardOutcome::ClosedEarly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Both cases share one game, so gold is set afresh for each.
        db->playerData->gold = 500;
        dialogs->showTreasureBonus(500);
        // The treasure offer has a canvas of its own but the same component type as the resume
        // bonus.
        auto* treasure = dialogs->treasureBonusCanvas->getComponent<UIModule::ResumeBonusCanvas>();
        videoEnds(c.outcome);
        tap(treasure->node()->find("Wrapper/Panel/MovieButton"));
        h.advance(0.2);
        EXPECT_DOUBLE_EQ(db->playerData->gold, 500);
        EXPECT_EQ(db->userConfigData->rewardCount, 0);
        EXPECT_TRUE(shown(treasure->node()));
        EXPECT_EQ(dialogOpen(), c.errorShown);
        EXPECT_FALSE(alertShown());
        // Left open, it would take the tap meant for the close button and still count as open in
        // the next case.
        if (c.errorShown) tap(buttons()->child(0));  // the notice covers the screen
        tap(treasure->node()->find("Wrapper/Panel/CloseButton"));
        EXPECT_FALSE(shown(treasure->node()));
        EXPECT_DOUBLE_EQ(db->playerData->gold, 500) << "closing keeps what was credited";
    }
}

TEST_F(BonusTest, TheGoldNoticeIgnoresTapsInItsFirstSecondAndGoesByItselfAtFive) {
    dialogs->showGoldAlert(42);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertText(), GoldLogic::getGoldStr(42));
    h.advance(0.5);
    touchScreen();
    // `touchScreen()` returns right after injecting the release, so one more step is needed for it
    // to be processed.
    h.step();
    EXPECT_TRUE(alertShown());
    // 0.5 + 0.6 = 1.1 seconds, just past the span in which taps are ignored.
    h.advance(0.6);
    touchScreen();
    h.step();
    EXPECT_FALSE(alertShown());

    // The second notice must count from zero. If the first one's 1.1 seconds carried over, it
    // would be gone before 4.9. With no touch it is still there at 4.9 and gone by 5.1.
    dialogs->showGoldAlert(7);
    h.advance(4.9);
    EXPECT_TRUE(alertShown());
    h.advance(0.2);
    EXPECT_FALSE(alertShown());
}

}  // namespace
