#include <gtest/gtest.h>

#include "items/MergeFixture.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "rules/ComfortLogic.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;

namespace {
class ReducedMotionTest : public MergeFixture {};
}  // namespace

// With reduced motion no hop, squash, spring or wobble runs on the board or the HUD, and the
// shop fades in instead of springing open; without it the same play moves as usual.
TEST_F(ReducedMotionTest, ReducedMotionLeavesNoBounceRunningAndTheShopFades) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "usual");
        Board b;
        b.animals = {{3, 2}, {2, 2}, {8, 3}};
        boot(b);
        db->userConfigData->reducedMotion = reduced;
        ComfortLogic::apply();
        h->advance(0.5);  // the dogs have dropped onto their tiles

        bool dogMoved = false;
        for (int i = 0; i < 60 * 4; ++i) {  // a few plays: each one hops
            h->step();
            for (int tile : {3, 2, 8}) {
                engine::SceneNode* dog = objectOn(tile);
                dogMoved =
                    dogMoved || dog->position() != worldOf(tile) || dog->localScale != engine::Vec3::one();
            }
        }
        EXPECT_EQ(dogMoved, !reduced);

        engine::SceneNode* speedUp = h->find("**/SpeedUpButton");
        ASSERT_NE(speedUp, nullptr);
        UIModule::UIManager::i()->tapBaketsu(speedUp);
        h->step();
        EXPECT_EQ(engine::Tween::isTweening(speedUp), !reduced);

        drag(worldOf(3), worldOf(2));  // the merged dog squashes
        h->step();
        EXPECT_EQ(objectOn(2)->localScale != engine::Vec3::one(), !reduced);

        auto* shop = h->scene().findObjectOfType<UIModule::UIAnimalShopCanvas>(true);
        ASSERT_NE(shop, nullptr);
        shop->show();
        h->step();
        engine::SceneNode* panel = shop->wrapper->child(0);
        EXPECT_EQ(panel->localScale.x == 1.0f, reduced);  // springing up from 0 otherwise
        auto* backdrop = shop->wrapper->getComponent<engine::Image>();
        if (reduced) {
            EXPECT_LT(backdrop->groupAlpha(), 1.0f);
        }
        h->advance(0.5);
        EXPECT_FLOAT_EQ(backdrop->groupAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(panel->localScale.x, 1.0f);
        shop->hide();
        h->advance(0.5);
        EXPECT_FALSE(shop->wrapper->activeSelf());
        EXPECT_FLOAT_EQ(backdrop->groupAlpha(), 1.0f);
        h.reset();
        std::filesystem::remove_all(dir);
    }
}
