#include <gtest/gtest.h>

#include <string>

#include "items/MergeFixture.hpp"
#include "platform/ui/Text.hpp"

using namespace Tumblepaw;

namespace {
class LevelBadgeTest : public MergeFixture {
protected:
    // The number the badge of the dog on that tile shows; "" when it shows none.
    std::string badge(int tile) const {
        engine::SceneNode* dog = objectOn(tile);
        engine::SceneNode* b = dog ? dog->find("LEVEL_BADGE") : nullptr;
        if (!b || b->isDestroyed() || !b->activeInHierarchy()) return "";
        auto* label = b->getComponentInChildren<engine::Text>();
        return label ? label->text : "<no label>";
    }
};
}  // namespace

TEST_F(LevelBadgeTest, EveryDogShowsItsLevelWhileTheOptionIsOnAndAMergeUpdatesIt) {
    Board b;
    b.animals = {{3, 9}, {2, 9}, {8, 12}, {5, 1}};
    boot(b);
    EXPECT_EQ(badge(3), "9") << "a new game shows the levels";
    db->userConfigData->showLevels = false;
    h->step(2);
    for (int tile : {3, 2, 8, 5}) EXPECT_EQ(badge(tile), "") << tile;

    db->userConfigData->showLevels = true;
    h->step();
    EXPECT_EQ(badge(3), "9");
    EXPECT_EQ(badge(8), "12");
    EXPECT_EQ(badge(5), "1");

    drag(worldOf(3), worldOf(2));
    h->advance(0.5);
    EXPECT_EQ(badge(2), "10");
    EXPECT_EQ(badge(3), "");  // the merged-away dog is gone with its badge

    db->userConfigData->showLevels = false;
    h->step(2);
    for (int tile : {2, 8, 5}) EXPECT_EQ(badge(tile), "") << tile;
}

// The badge keeps its size: at a larger text size its number is as big as the plate allows,
// never cut and not smaller than at the usual size (give or take a step of the shrinking).
TEST_F(LevelBadgeTest, TwoDigitsFitTheBadgeAtEveryTextSize) {
    Board b;
    b.animals = {{3, 27}};
    boot(b);
    db->userConfigData->showLevels = true;
    h->step();
    auto* label = objectOn(3)->find("LEVEL_BADGE")->getComponentInChildren<engine::Text>();
    ASSERT_TRUE(label);
    int usual = 0;
    for (float scale : PermanentUserConfigData::TEXT_SCALES) {
        SCOPED_TRACE(scale);
        engine::Text::setUserScale(scale);
        auto fit = label->fit();
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->shown, "27");
        EXPECT_FALSE(fit->overflow);
        if (scale == 1.0f) usual = fit->pixelSize;
        EXPECT_GE(fit->pixelSize, 0.9 * usual);
    }
    engine::Text::setUserScale(1);
}
