#include <gtest/gtest.h>

#include <string>

#include "items/MergeFixture.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "ui/BitmapFontImage.hpp"

using namespace Tumblepaw;

namespace {
class LevelBadgeTest : public MergeFixture {
protected:
    // The number the badge of the dog on that tile shows, read from its digit pictures; "" when
    // it shows none.
    std::string badge(int tile) const {
        engine::SceneNode* dog = objectOn(tile);
        engine::SceneNode* b = dog ? dog->find("LEVEL_BADGE") : nullptr;
        if (!b || !b->activeInHierarchy()) return "";
        std::string shown;
        for (auto& ch : b->children()) {
            if (ch->isDestroyed() || ch->name != "NUMBER") continue;
            auto* r = ch->getComponent<engine::SpriteRenderer>();
            for (int d = 0; d <= 9; ++d)
                if (r && r->sprite == UIModule::BitmapFontImage::spritePath(d)) shown += std::to_string(d);
        }
        return shown;
    }
};
}  // namespace

TEST_F(LevelBadgeTest, EveryDogShowsItsLevelWhileTheOptionIsOnAndAMergeUpdatesIt) {
    Board b;
    b.animals = {{3, 9}, {2, 9}, {8, 12}, {5, 1}};
    boot(b);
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
