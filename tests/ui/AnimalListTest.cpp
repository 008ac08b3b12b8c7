/*
 * Tests the side list of dogs and the dex card against a real scene run headless. The tests write
 * levels and merge counts straight into the records, then post the board-change notification that
 * makes the list refresh, and read the resulting rows, icons, stars and labels. Slides and hops
 * are checked by stepping the clock to moments before, during and after the movement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/PermanentUserAnimalData.hpp"
#include "items/Animal.hpp"
#include "master/MasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalListNode.hpp"

using namespace Tumblepaw;
using UIModule::UIAnimalListCanvas;
using UIModule::UIAnimalListNode;

namespace {

class AnimalListTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    UIAnimalListCanvas* list = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        auto all = h.scene().findObjectsOfType<UIAnimalListCanvas>(true);
        // Exactly one canvas is expected; the check is fatal because front() on an empty result
        // would be undefined.
        ASSERT_EQ(all.size(), 1u);
        list = all.front();
    }
    UIAnimalListNode* row(size_t i) { return list->nodeList.at(i)->getComponent<UIAnimalListNode>(); }
    // Levels start at 1 and the list at 0, so level 7 is at index 6. This holds as long as the
    // list has one entry per level, in order.
    static std::shared_ptr<const AnimalMaster> master(int level) {
        return MasterManager::animalMasterList.at(size_t(level - 1));
    }
    // A lit star is an active child of the row's star node.
    size_t litStars(UIAnimalListNode* r) {
        size_t n = 0;
        for (auto& s : r->stars->children()) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // Writing to a record tells nobody, so tests that do so post the notification themselves.
    void changeBoard() { engine::NotificationCenter::instance().post(nullptr, "onChangeBoxItemList"); }
};

TEST_F(AnimalListTest, SlidesInFromTheRightAndOutAgain) {
    engine::SceneNode* wrapper = list->wrapper.get();
    h.advance(0.6);  // the list starts closed
    EXPECT_FLOAT_EQ(wrapper->localPosition.x, 400);
    EXPECT_FALSE(list->window->activeSelf());
    // The HUD's list button opens it.
    h.find("**/AnimalListButton")->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(list->isShowing);
    EXPECT_TRUE(list->window->activeSelf());
    h.advance(0.6);
    EXPECT_FLOAT_EQ(wrapper->localPosition.x, 250);
    list->toggle();
    // The window has to stay active until the slide ends, or the list would vanish at once instead
    // of moving out.
    EXPECT_TRUE(list->window->activeSelf());  // still sliding out
    h.advance(0.6);
    EXPECT_FLOAT_EQ(wrapper->localPosition.x, 400);
    EXPECT_FALSE(list->window->activeSelf());
}

TEST_F(AnimalListTest, RowsFollowThePlayerLevelAndAreOnlyAppended) {
    db->playerData->level = 3;
    list->show();
    ASSERT_EQ(list->nodeList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i)->animalMaster->level, int(i) + 1);
        EXPECT_EQ(row(i)->levelLabel->text, "LEVEL 0" + std::to_string(i + 1));
    }
    // Kept to show below that the refresh leaves existing rows in place and adds two, rather than
    // building all five anew.
    UIAnimalListNode* first = row(0);
    db->playerData->level = 5;
    changeBoard();  // a board change refreshes the list even while it is closed
    ASSERT_EQ(list->nodeList.size(), 5u);
    EXPECT_EQ(row(0), first);
    EXPECT_EQ(row(4)->animalMaster->level, 5);
    // The new row must also be last among the siblings, since that order, not nodeList, decides
    // where it stands on screen.
    EXPECT_EQ(row(4)->node()->siblingIndex(), list->content->childCount() - 1);
}

TEST_F(AnimalListTest, SellingTheLastAnimalOfALevelDimsItsIcon) {
    db->playerData->level = 2;
    BoxItemModule::Animal* lone = nullptr;
    // Entries of the item list can be null, and not every item is a dog. The last dog found is
    // kept.
    for (auto& item : MapManager::i()->boxItemList)
        if (auto* a = item ? item->getComponent<BoxItemModule::Animal>() : nullptr) lone = a;
    ASSERT_NE(lone, nullptr);
    // Makes this dog the only one of level 2, so selling it empties that level while level 1 still
    // has a dog.
    lone->animalData->level = 2;
    changeBoard();
    ASSERT_EQ(list->nodeList.size(), 2u);
    EXPECT_FLOAT_EQ(row(0)->icon->color.a, 1);
    EXPECT_FLOAT_EQ(row(1)->icon->color.a, 1);
    // No notification is posted here: the sale itself has to refresh the list.
    lone->sell();
    EXPECT_FLOAT_EQ(row(1)->icon->color.a, UIAnimalListNode::DIM_ALPHA);
    EXPECT_FLOAT_EQ(row(0)->icon->color.a, 1);
}

TEST_F(AnimalListTest, StarsAndDexCardFollowMerges) {
    // In each case the luck level is one above the stars. The bar does not restart from empty at a
    // star: 9 merges fill 0.9, and 10 light the first star and show 0.2. From 100 merges on, stars
    // and bar stay full, and 12345 is printed as 9999.
    struct Case {
        int merges;
        size_t stars;
        std::string count, luck;
        float fill;
    } cases[] = {
        {0, 0, "0", "Luck Lv.1", 0.0f},        {9, 0, "9", "Luck Lv.1", 0.9f},
        {10, 1, "10", "Luck Lv.2", 0.2f},      {100, 3, "100", "Luck Lv.4", 1.0f},
        {12345, 3, "9999", "Luck Lv.4", 1.0f},
    };
    DexCanvas* dex = DexCanvas::find();
    ASSERT_NE(dex, nullptr);
    list->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merges);
        // The cases share one game, so the count is overwritten, not added to.
        AnimalLogic::getPlayerAnimalData(1)->mergeCount = c.merges;
        changeBoard();
        EXPECT_EQ(litStars(row(0)), c.stars);
        dex->show(master(1));
        EXPECT_TRUE(dex->isShowing());
        EXPECT_EQ(dex->levelLabel->text, "LEVEL 01");
        EXPECT_EQ(dex->nameLabel->text, master(1)->animal_name);
        EXPECT_EQ(dex->mergeCountLabel->text, c.count);
        EXPECT_EQ(dex->luckLevelLabel->text, c.luck);
        EXPECT_FLOAT_EQ(dex->luckExpContent->fillAmount, c.fill);
    }
    dex->hide();
    EXPECT_FALSE(dex->isShowing());
}

TEST_F(AnimalListTest, DexIncomeShowsTheRebirthBonusOnlyWhenThereIsOne) {
    const auto m = master(7);
    // With no rebirth record for level 7 the text is the bare income, without a percentage.
    EXPECT_EQ(DexCanvas::earnText(*m), GoldLogic::getGoldStr(GoldLogic::makeGold(*m)));
    auto rebirths = std::make_shared<PermanentUserAnimalData>();
    rebirths->level = 7;
    rebirths->rebirthCount = 3;
    db->userAnimalDataList.push_back(rebirths);
    // Three rebirths multiply the income, and the factor is also printed, as 250%.
    EXPECT_EQ(DexCanvas::earnText(*m),
              GoldLogic::getGoldStr(GoldLogic::makeGold(*m) * GoldLogic::getRebirthBonus(*m)) + " (250%)");
}

TEST_F(AnimalListTest, DexPictureHopsAfterASecond) {
    DexCanvas* dex = DexCanvas::find();
    dex->show(master(2));
    engine::SceneNode* image = dex->animalImage->node();
    // Heights are compared with the picture's own resting place, not with zero.
    const float y = dex->defaultImagePosition.y;
    h.advance(0.9);
    EXPECT_FLOAT_EQ(image->localPosition.y, y);
    h.advance(0.3);
    // At 1.2 seconds the hop is under way; the margin of 1 keeps a rounding difference from
    // counting as one.
    EXPECT_GT(image->localPosition.y, y + 1);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(image->localPosition.y, y);
}

}  // namespace
