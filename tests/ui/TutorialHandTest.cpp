#include <gtest/gtest.h>

#include <memory>

#include "board/MapManager.hpp"
#include "core/BoxData.hpp"
#include "core/DatabaseManager.hpp"
#include "platform/tween/Tween.hpp"
#include "support/GameHarness.hpp"
#include "ui/TutorialFastHand.hpp"

using namespace Tumblepaw;

namespace {

class TutorialHandTest : public ::testing::Test {
protected:
    GameHarness h;
    TutorialFastHand* fast = nullptr;
    engine::SceneNode* hand = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        auto all = h.scene().findObjectsOfType<TutorialFastHand>(true);
        ASSERT_EQ(all.size(), 1u);
        fast = all.front();
        hand = fast->hand.get();
        ASSERT_NE(hand, nullptr);
        ASSERT_EQ(fast->node()->parent()->name, "SpeedUpButton");
    }
    // Flips one tile between holding an animal and free; the hand only reads the tile state.
    std::shared_ptr<BoxData> tileOf(BoxType type) {
        for (auto& ref : MapManager::i()->boxObjectList)
            if (auto d = MapManager::getBoxData(ref.get()); d && d->boxType == type) return d;
        return nullptr;
    }
};

TEST_F(TutorialHandTest, FollowsTheFreeSpaceAndRestartsItsTapFromRest) {
    // A new game starts with every open tile taken.
    ASSERT_TRUE(MapManager::i()->isFull());
    EXPECT_FALSE(hand->activeSelf());

    auto freed = tileOf(BoxType::ANIMAL);
    ASSERT_NE(freed, nullptr);
    freed->boxType = BoxType::BLANK;
    h.step();
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_TRUE(engine::Tween::isTweening(hand));
    h.advance(0.25);
    EXPECT_LT(hand->localPosition.y, fast->pos.y);
    EXPECT_GE(hand->localPosition.y, fast->pos.y - TutorialFastHand::TAP_DEPTH);
    EXPECT_FLOAT_EQ(hand->localPosition.x, fast->pos.x);

    freed->boxType = BoxType::ANIMAL;
    h.step();
    EXPECT_FALSE(hand->activeSelf());

    freed->boxType = BoxType::BLANK;
    h.step();
    ASSERT_TRUE(hand->activeSelf());
    // Back at rest, give or take the frame or two the new tap has run (1 unit a frame), not
    // halfway down where the last one stopped.
    EXPECT_NEAR(hand->localPosition.y, fast->pos.y, 3.0f);
}

TEST_F(TutorialHandTest, GoneOnceThePlayerLeavesTheTutorialLevels) {
    auto freed = tileOf(BoxType::ANIMAL);
    ASSERT_NE(freed, nullptr);
    freed->boxType = BoxType::BLANK;
    h.step();
    ASSERT_TRUE(hand->activeSelf());

    DatabaseManager::i()->playerData->level = 5;
    h.step();
    EXPECT_FALSE(hand->activeSelf());
    h.advance(1);
    EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
