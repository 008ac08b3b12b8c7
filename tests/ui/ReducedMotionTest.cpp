#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "items/MergeFixture.hpp"
#include "master/MasterManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "rules/ComfortLogic.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/ResumeBonusCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;

namespace {
class ReducedMotionTest : public MergeFixture {};

template <class T>
T* findScreen() {
    return engine::Scene::current()->findObjectOfType<T>(true);
}

std::shared_ptr<const AnimalMaster> firstDog() {
    return MasterManager::animalMasterList.front();
}

// A screen that opens over the board: how to open and close it, and the node that shows it.
struct Screen {
    const char* name;
    const char* node;
    std::function<void()> open, close;
    bool movesUsually;  // slides, springs or hops without reduced motion
};

const std::vector<Screen>& screens() {
    using namespace UIModule;
    static const std::vector<Screen> all = {
        {"tools fan", "UIManager/Wrapper/Tools/ToolList", [] { UIManager::i()->showTools(); },
         [] { UIManager::i()->hideTools(); }, true},
        {"dex card", "DexCanvas/Card", [] { DexCanvas::find()->show(firstDog()); },
         [] { DexCanvas::find()->hide(); }, true},
        {"message", "DialogManager/DialogCanvas/Wrapper", [] { DialogManager::showDialogRewardError(); },
         [] { findScreen<DialogCanvas>()->hide(); }, false},
        {"level-up", "DialogManager/AnimalLevelupCanvas",
         [] { DialogManager::i()->showAnimalLevelup(firstDog()); },
         [] { findScreen<AnimalLevelupCanvas>()->hide(); }, false},
        {"welcome back", "DialogManager/ResumeBonusCanvas", [] { DialogManager::i()->showResumeBonus(100, 3600); },
         [] { findScreen<ResumeBonusCanvas>()->hide(); }, false},
        {"daily gift", "DailyGiftCanvas/Wrapper", [] { findScreen<DailyGiftCanvas>()->show(); },
         [] { findScreen<DailyGiftCanvas>()->hide(); }, false},
        {"missions", "MissionCanvas/Wrapper", [] { findScreen<MissionCanvas>()->show(); },
         [] { findScreen<MissionCanvas>()->hide(); }, false},
        {"settings", "UISettingCanvas/Wrapper", [] { findScreen<UISettingCanvas>()->show(); },
         [] { findScreen<UISettingCanvas>()->hide(); }, false},
        {"mini-games", "MiniGameMenuCanvas/Wrapper", [] { findScreen<MiniGameMenuCanvas>()->show(); },
         [] { findScreen<MiniGameMenuCanvas>()->hide(); }, false},
    };
    return all;
}

float alphaOf(engine::SceneNode& n) {
    auto* g = n.getComponentInChildren<engine::Graphic>(true);
    return g ? g->groupAlpha() : -1;
}
}  // namespace

// With reduced motion no hop, squash, spring or wobble runs on the board or the HUD, and the
// shop and every dialog fade in instead of sliding or springing open; without it the same play
// moves as usual.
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

        // Every other screen and dialog: with reduced motion it fades in, and nothing on it
        // moves, scales or turns; without it, those that slide or spring still do.
        for (const Screen& screen : screens()) {
            SCOPED_TRACE(screen.name);
            screen.open();
            h->step();
            engine::SceneNode* n = h->find(screen.node);
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(n->activeInHierarchy());
            size_t moving = engine::TweenManager::instance().movingCount(*n);
            if (reduced) {
                EXPECT_EQ(moving, 0u);
                EXPECT_LT(alphaOf(*n), 1.0f);
            } else {
                EXPECT_EQ(moving > 0, screen.movesUsually);
                EXPECT_FLOAT_EQ(alphaOf(*n), 1.0f);
            }
            h->advance(0.5);
            EXPECT_FLOAT_EQ(alphaOf(*n), 1.0f);
            screen.close();
            h->advance(0.5);
        }
        h.reset();
        std::filesystem::remove_all(dir);
    }
}
