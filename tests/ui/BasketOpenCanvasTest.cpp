/*
 * Tests the canvas that opens a gift basket: the lid animation, the result, the upgrade paid for
 * with a reward video, and the dog handed to the callback on closing. Each test calls open(),
 * steps the clock past the animation or touches through it, then taps a button or closes the
 * canvas. The draw is random, so tests that need a dog with room for an upgrade open baskets until
 * one turns up. The outcome of a video is set before the tap that asks for it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/AnimalLogic.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DialogTestFixture.hpp"

using namespace Tumblepaw;
using UIModule::BascketOpenCanvas;

namespace {

class BasketOpenCanvasTest : public DialogTestFixture {
protected:
    BascketOpenCanvas* canvas = nullptr;
    // Dogs received through the callback, in order. A test that opens several baskets clears this
    // or looks at the last entry only.
    std::vector<std::shared_ptr<const AnimalMaster>> handedBack;

    void SetUp() override {
        // Must come first, as the lines below need the database and the scene.
        DialogTestFixture::SetUp();
        db->playerData->level = 12;  // the shop sells levels 2 to 8
        canvas = BascketOpenCanvas::find();
        ASSERT_NE(canvas, nullptr);
    }
    // Only starts the animation; the caller steps the frames. The result needs 1.1 seconds, so
    // tests that want it wait 1.2.
    void open() {
        canvas->show([this](std::shared_ptr<const AnimalMaster> m) { handedBack.push_back(m); });
    }
    // Nodes are looked up by path on each call, so no pointer is held from one basket to the next.
    engine::SceneNode* w() { return canvas->wrapper.get(); }
    engine::SceneNode* lid() { return w()->find("Eggs/EggTop"); }
    engine::SceneNode* result() { return w()->find("ResultFrame"); }
    engine::Button* upgradeButton() {
        return result()->find("ButtonWrapper/UpgradeButton")->getComponent<engine::Button>();
    }
    float lidY() { return lid()->rect->anchoredPosition.y; }
    float lidAlpha() { return lid()->getComponent<engine::Image>()->color.a; }
};

TEST_F(BasketOpenCanvasTest, TheLidRisesAndFadesThenTheResultShowsAfterOnePointOneSeconds) {
    EXPECT_FALSE(shown(w())) << "idle until a basket opens";
    open();
    ASSERT_TRUE(shown(lid()));
    EXPECT_FALSE(shown(result()));
    EXPECT_EQ(lidY(), 0);
    EXPECT_EQ(lidAlpha(), 1);
    ASSERT_TRUE(canvas->animalMaster);
    EXPECT_EQ(w()->find("Eggs/Animal")->getComponent<engine::Image>()->sprite,
              "Sprites/Animals/" + canvas->animalMaster->sprite_file_name);

    h.step(11, 0.01f);  // 0.11 s after show; the lid clock starts at -0.1 s
    // The lid has moved for 0.01 s of a 0.5 s rise, which is 2%: 0.02 x 200 = 4 up, and the alpha
    // is down to 0.98.
    EXPECT_NEAR(lidY(), 4, 0.5);
    EXPECT_NEAR(lidAlpha(), 0.98, 0.01);
    // 61 steps in all: the lid clock is at 0.51 s, just past the end of the rise.
    h.step(50, 0.01f);
    EXPECT_NEAR(lidY(), 200, 0.01) << "stops 200 up";
    EXPECT_NEAR(lidAlpha(), 0, 0.01);
    h.step(48, 0.01f);  // 1.09 s after show
    EXPECT_FALSE(shown(result()));
    // 111 steps make 1.11 s. Checking at 1.09 and 1.11 leaves a frame on either side of 1.1, so
    // rounding in the summed steps cannot tip the result.
    h.step(2, 0.01f);
    EXPECT_TRUE(shown(result()));
    EXPECT_FALSE(shown(w()->find("Eggs")));
    EXPECT_EQ(result()->find("AnimalWrapper/NameLabel")->getComponent<engine::Text>()->text,
              fmt::format("LEVEL {:02d}", canvas->animalMaster->level));
    EXPECT_EQ(result()->find("AnimalWrapper/AnimalImage")->getComponent<engine::Image>()->sprite,
              "Sprites/Animals/" + canvas->animalMaster->sprite_file_name);
}

TEST_F(BasketOpenCanvasTest, AFirstTouchCompletesTheLidAndASecondShowsTheResult) {
    open();
    // After 0.1 s the lid clock has only just reached zero, so a lid at 200 can only come from the
    // touch.
    h.step(10, 0.01f);
    touchScreen();
    EXPECT_NEAR(lidY(), 200, 0.01);
    EXPECT_FALSE(shown(result()));
    // A frame passes between the touches so that they count as two.
    h.step();
    touchScreen();
    EXPECT_TRUE(shown(result()));
}

TEST_F(BasketOpenCanvasTest, CloseHandsTheAnimalBackAndGoesIdle) {
    open();
    h.advance(1.2);
    // Saved before the tap, because closing clears animalMaster.
    auto drawn = canvas->animalMaster;
    tap(result()->find("ButtonWrapper/CloseButton"));
    ASSERT_EQ(handedBack.size(), 1u);
    EXPECT_EQ(handedBack[0], drawn);
    EXPECT_FALSE(shown(w()));
    EXPECT_EQ(canvas->animalMaster, nullptr);
    EXPECT_EQ(canvas->_count, 0);
}

TEST_F(BasketOpenCanvasTest, OneUpgradeByVideoDrawsAHigherLevel) {
    // Keep opening until a low draw leaves room for an upgrade.
    for (int tries = 0; tries < 50; ++tries) {
        open();
        h.advance(1.2);
        if (upgradeButton()->interactable) break;
        canvas->close();
    }
    ASSERT_TRUE(upgradeButton()->interactable);
    auto first = canvas->animalMaster;
    videoEnds(engine::RewardOutcome::Watched);
    tap(upgradeButton()->node());
    // Long enough for the video's answer to arrive, yet well short of the 1.1 s the lid takes, so
    // the replay is caught while it runs.
    h.advance(0.15);
    EXPECT_EQ(db->userConfigData->rewardCount, 1);
    EXPECT_TRUE(shown(lid())) << "the lid plays again";
    ASSERT_TRUE(canvas->animalMaster);
    EXPECT_GT(canvas->animalMaster->level, first->level);
    h.advance(1.2);
    EXPECT_FALSE(upgradeButton()->interactable) << "one upgrade per basket";
    auto upgraded = canvas->animalMaster;
    tap(result()->find("ButtonWrapper/CloseButton"));
    // The tries above may have handed dogs back too, so only the last one counts.
    EXPECT_EQ(handedBack.back(), upgraded);
}

// Both taps fall in the same frame, before the video's answer can arrive. The two rounds try a
// second upgrade and a close as the second press.
TEST_F(BasketOpenCanvasTest, PressesWhileTheVideoAnswerIsOnItsWayGrantOneUpgradeAtMost) {
    enum Second { UPGRADE_AGAIN, CLOSE };
    for (Second second : {UPGRADE_AGAIN, CLOSE}) {
        SCOPED_TRACE(second == CLOSE ? "close" : "upgrade again");
        // Both rounds run in one game, so what the first one left is cleared.
        db->userConfigData->rewardCount = 0;
        handedBack.clear();
        do {
            canvas->close();
            // Cleared after close(), which can hand back the dog of the basket before.
            handedBack.clear();
            open();
            h.advance(1.2);
        } while (!upgradeButton()->interactable);
        auto first = canvas->animalMaster;
        videoEnds(engine::RewardOutcome::Watched);
        tap(upgradeButton()->node());
        if (second == UPGRADE_AGAIN)
            tap(upgradeButton()->node());
        else
            tap(result()->find("ButtonWrapper/CloseButton"));
        h.advance(0.3);
        EXPECT_EQ(db->userConfigData->rewardCount, 1) << "one video watched";
        if (second == UPGRADE_AGAIN) {
            // One for the first draw and one for the upgrade; a third would mean the second press
            // was granted as well.
            EXPECT_EQ(canvas->_count, 2);
            EXPECT_TRUE(handedBack.empty());
        } else {
            // The close wins: the player gets the first dog, once, and the late answer must not
            // draw another or reopen the scene.
            EXPECT_EQ(handedBack, std::vector<std::shared_ptr<const AnimalMaster>>{first});
            EXPECT_FALSE(shown(w())) << "the closed egg scene does not come back";
            EXPECT_EQ(canvas->_count, 0);
        }
    }
}

// A video that could not be loaded brings up the error dialog; one the player closed early does
// not. In both cases the dog stays and no reward is counted.
TEST_F(BasketOpenCanvasTest, WithoutAWatchedVideoTheFirstDrawStands) {
    struct Case {
        engine::RewardOutcome outcome;
        bool errorShown;
    } cases[] = {{engine::RewardOutcome::NotLoaded, true}, {engine::RewardOutcome::ClosedEarly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Hides the dialog left by the case before, which would otherwise be taken for this one's.
        // The canvas can still be null at this point.
        if (dialogs->dialogCanvas) dialogs->dialogCanvas->child(0)->setActive(false);
        do {
            canvas->close();
            open();
            h.advance(1.2);
        } while (!upgradeButton()->interactable);
        auto first = canvas->animalMaster;
        videoEnds(c.outcome);
        tap(upgradeButton()->node());
        h.advance(0.15);
        EXPECT_EQ(canvas->animalMaster, first);
        EXPECT_TRUE(shown(result()));
        EXPECT_EQ(db->userConfigData->rewardCount, 0);
        EXPECT_EQ(dialogs->dialogCanvas && shown(dialogs->dialogCanvas->child(0)), c.errorShown);
    }
}

TEST_F(BasketOpenCanvasTest, TheTopTwoShopLevelsCannotBeUpgraded) {
    const auto list = AnimalLogic::getShopAnimalMasterList();
    ASSERT_GE(list.size(), 3u);
    const int top = list.back()->level;
    // Indexed by level, so it needs one slot more than the top level: 9 slots when the top is 8.
    std::vector<bool> seen(static_cast<size_t>(top + 1));
    for (int i = 0; i < 60; ++i) {
        open();
        h.advance(1.2);
        const int level = canvas->animalMaster->level;
        seen[static_cast<size_t>(level)] = true;
        // With a top of 8, level 6 can still be upgraded while 7 and 8 cannot.
        EXPECT_EQ(upgradeButton()->interactable, level <= top - 2) << level;
        canvas->close();
    }
    // Without a draw from the top two levels, the loop would pass without having tested a disabled
    // button.
    EXPECT_TRUE(seen[static_cast<size_t>(top - 1)] || seen[static_cast<size_t>(top)])
        << "the draw never reached the top";
}

// A gift keeps pace with the player: a level-32 player's egg hatches one of the top eight levels
// the shop sells, not a level-2 dog.
TEST_F(BasketOpenCanvasTest, AnEggHatchesAmongTheTopLevelsTheShopSells) {
    for (int player : {12, 32}) {
        SCOPED_TRACE(player);
        db->playerData->level = player;
        // Level 12 gives a top of 8 and a low of 8 - 8 + 1 = 1, raised to 2, the lowest level
        // sold. Level 32 gives 21 to 28.
        const int top = player - 4, low = std::max(2, top - AnimalLogic::GIFT_SPAN + 1);
        for (int i = 0; i < 40; ++i) {
            open();
            h.advance(1.2);
            const int level = canvas->animalMaster->level;
            EXPECT_GE(level, low);
            EXPECT_LE(level, top);
            canvas->close();
        }
    }
}

TEST_F(BasketOpenCanvasTest, BeforeTheShopOpensTheEggHoldsAPlainDrop) {
    db->playerData->level = 1;
    open();
    ASSERT_TRUE(canvas->animalMaster);
    // Compares pointers: the egg must hold the very entry that an ordinary drop gives at level 1.
    EXPECT_EQ(canvas->animalMaster, AnimalLogic::makeAnimal());
    h.advance(1.2);
    EXPECT_FALSE(upgradeButton()->interactable);
}

}  // namespace
