/*
 * Boots the real scene on small prepared boards, merges or sells dogs, and then compares the saved
 * records, the scene objects and the player's totals. Two tests go through drag() and so cover the
 * pointer handling too; the others call levelup(), canLevelup() or sell() on the Animal component
 * directly. The tests that loop over cases boot once per case, so each pass ends by dropping the
 * harness and emptying the data directory: SetUp() and TearDown() run once per test, not once per
 * case.
 */
#include <gtest/gtest.h>

#include "items/ComboManager.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DialogManager.hpp"

using namespace Tumblepaw;
using BoxItemModule::Animal;
using BoxItemModule::ComboManager;

namespace {
class MergeTest : public MergeFixture {};
// Owns the test's observers.
struct Probe : engine::Component {};

// The count belongs to the level merged from: two dogs of level 5 raise merges(5) by one and leave
// merges(6) alone. boot() saves a record for level 1, so for other levels this relies on the
// lookup handing back a record as well.
int merges(int level) {
    return AnimalLogic::getPlayerAnimalData(level)->mergeCount;
}
}  // namespace

TEST_F(MergeTest, ADogDraggedOntoItsTwinBecomesOneDogOfTheNextLevelOnTheTwinsTile) {
    struct Case {
        int playerLevel;
        // True when the merged dog, level 6 in each case, is above the player's level: 6 beats 5,
        // but not 6 or 9.
        bool newBest;
    } cases[] = {{5, true}, {6, false}, {9, false}};
    for (const Case& c : cases) {
        Board b;
        b.playerLevel = c.playerLevel;
        b.animals = {{3, 5}, {2, 5}, {5, 1}};
        b.closed = {10, 11};
        boot(b);
        auto target = animalOn(2);
        target->attackBoxMasterId = 1;  // next to the building; the link survives the merge
        int changes = 0, levelups = 0;
        engine::SceneNode* merged = nullptr;
        auto* probe = h->scene().createRoot("Probe")->addComponent<Probe>();
        engine::NotificationCenter::instance().addObserver(probe, "onChangeBoxItemList",
                                                           [&](const engine::Notification&) { ++changes; });
        engine::NotificationCenter::instance().addObserver(
            probe, "onLevelup", [&](const engine::Notification& n) {
                ++levelups;
                merged = n.get<engine::Ref<engine::SceneNode>>("sceneNode").get();
            });
        engine::SceneNode* targetObject = objectOn(2);
        int mergesBefore = merges(5);

        drag(worldOf(3), worldOf(2));

        SCOPED_TRACE(c.playerLevel);
        EXPECT_EQ(animalOn(2), target);
        EXPECT_EQ(target->level, 6);
        EXPECT_EQ(target->attackBoxMasterId, 1);
        EXPECT_EQ(tile(3)->boxType, BoxType::BLANK);
        EXPECT_EQ(tile(2)->boxType, BoxType::ANIMAL);
        EXPECT_EQ(animalCount(), 2u);
        // Two dogs and the building are left in the records; a dog removed there but still
        // standing in the scene would make the sizes differ.
        EXPECT_EQ(map->getBoxItemList().size(), db->boxItemDataList.size());
        EXPECT_EQ(merges(5), mergesBefore + 1);
        EXPECT_EQ(merges(6), 0);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(levelups, 1);
        EXPECT_EQ(merged, targetObject);

        EXPECT_EQ(db->playerData->level, c.newBest ? 6 : c.playerLevel);
        // A new best opens the first closed tile with its point; otherwise the map stays.
        EXPECT_EQ(tile(10)->boxType, c.newBest ? BoxType::BLANK : BoxType::CLOSED);
        EXPECT_EQ(tile(11)->boxType, BoxType::CLOSED);
        // Zero either way: a new best spends its point at once on tile 10, and without one no
        // point is earned.
        EXPECT_EQ(db->mapData->point, 0);

        h->advance(UIModule::AnimalLevelupCanvas::BURST_TIME + 0.1);
        auto* dialogs = UIModule::DialogManager::i();
        bool dialogShown =
            dialogs && dialogs->animalLevelupCanvas && dialogs->animalLevelupCanvas->activeInHierarchy();
        EXPECT_EQ(dialogShown, c.newBest);
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

TEST_F(MergeTest, TheNewLevelScreenWaitsForTheBurstThenSaysWhatTheLevelOpened) {
    struct Case {
        int playerLevel;  // the merge makes the level above
        std::vector<int> closed;
        // Points saved before the merge. The new level adds one, so the third case has 1 + 1 = 2
        // and opens both of its closed tiles.
        int point;
        const char* news;  // "": nothing but the dog
    } cases[] = {
        {5,
         {10},
         0,
         "New in the shop: LEVEL 02\nGift baskets now drop on the island!\nA new tile opened on the island!"},
        {6, {17}, 0, "New in the shop: LEVEL 03\nA house was built on the island!"},
        {3, {10, 11}, 1, "2 new tiles opened on the island!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        Board b;
        b.playerLevel = c.playerLevel;
        b.animals = {{3, c.playerLevel}, {2, c.playerLevel}};
        b.closed = c.closed;
        b.point = c.point;
        boot(b);
        drag(worldOf(3), worldOf(2));
        auto* dialogs = UIModule::DialogManager::i();
        auto shown = [&] {
            return dialogs->animalLevelupCanvas && dialogs->animalLevelupCanvas->activeInHierarchy();
        };
        // Checks 0.1 s before the burst ends and, after the next 0.2 s, 0.1 s past it; the margin
        // also absorbs the frame release() steps after the drop.
        h->advance(UIModule::AnimalLevelupCanvas::BURST_TIME - 0.1);
        EXPECT_FALSE(shown()) << "the merge's burst is still playing";
        h->advance(0.2);
        // Must stop the test on failure, since the lines below dereference the canvas.
        ASSERT_TRUE(shown());
        auto* screen = dialogs->animalLevelupCanvas->getComponent<UIModule::AnimalLevelupCanvas>();
        EXPECT_EQ(screen->newsLabel->text, c.news);
        EXPECT_TRUE(screen->newsLabel->node()->activeInHierarchy());
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

TEST_F(MergeTest, QuickMergesPayAComboOfTheMergedFromLevel) {
    Board b;
    b.animals = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}};
    boot(b);
    // Read up front, because the first merge removes the dog on tile 2.
    double a = GoldLogic::makeGold(*animalOn(2));  // attack of level 2
    ASSERT_GT(a, 0);
    // Gold is read right before and after the call, so whatever comes in while the clock advances
    // between merges is not counted.
    auto mergeOnce = [&](int from, int onto) {
        double before = db->playerData->gold;
        objectOn(from)->getComponent<Animal>()->levelup(animalOn(onto));
        return db->playerData->gold - before;
    };
    EXPECT_DOUBLE_EQ(mergeOnce(2, 3), 0);  // the first merge of a chain pays nothing extra
    h->advance(1.0);
    // Second merge of the chain: combo 2 times 3 times the gold of one level 2 dog, 6a in all. The
    // third pays 3 * 3 = 9a.
    EXPECT_DOUBLE_EQ(mergeOnce(4, 5), 2 * 3 * a);
    // This is 3.9 s after the first merge but 2.9 s after the second, so the chain's time runs
    // from the latest merge; the 3.1 s further down is too long.
    h->advance(2.9);
    EXPECT_DOUBLE_EQ(mergeOnce(6, 7), 3 * 3 * a);
    EXPECT_EQ(ComboManager::i()->getCombo(), 3);

    h->advance(3.1);  // the chain has broken
    EXPECT_EQ(ComboManager::i()->getCombo(), 0);
    db->userOptionData->lastDoubleDate = engine::Clock::now();
    // Doubling does not change this: the first merge of a new chain still pays nothing.
    EXPECT_DOUBLE_EQ(mergeOnce(8, 9), 0);
    h->advance(0.5);
    const double level3 = GoldLogic::makeGold(*animalOn(3));  // before the merge takes the dog away
    // Both dogs reached level 3 through the merges above. The pay is 2 * 3 * 2 = 12 times the gold
    // of level 3, not of the level 4 they become.
    EXPECT_DOUBLE_EQ(mergeOnce(3, 5), 2 * 3 * level3 * 2);    // doubled
}

TEST_F(MergeTest, OnlyLevelsBelowTheTopOfTheTableCanMerge) {
    int top = 0;
    Board b;
    // Loaded here because the board is built from the table's top level before boot() loads the
    // table itself.
    MasterManager::load();
    for (const auto& row : MasterManager::animalMasterList) top = std::max(top, row->level);
    b.animals = {{2, top}, {3, top - 1}};
    boot(b);
    EXPECT_FALSE(objectOn(2)->getComponent<Animal>()->canLevelup());
    EXPECT_TRUE(objectOn(3)->getComponent<Animal>()->canLevelup());
}

TEST_F(MergeTest, SellingReturnsHalfTheBasePriceAndFreesTheTile) {
    Board b;
    b.animals = {{2, 4}, {3, 4}};
    boot(b);
    AnimalLogic::getPlayerAnimalData(4)->shopCount = 5;  // purchases do not raise the sale price
    double price = MasterLogic::getAnimalMaster(4)->shop_gold;
    double gold = db->playerData->gold;
    int level = db->playerData->level;
    objectOn(2)->getComponent<Animal>()->sell();
    EXPECT_DOUBLE_EQ(db->playerData->gold - gold, price / 2);
    EXPECT_EQ(tile(2)->boxType, BoxType::BLANK);
    EXPECT_EQ(animalOn(2), nullptr);
    EXPECT_EQ(db->playerData->level, level);
    EXPECT_EQ(AnimalLogic::getPlayerAnimalData(4)->shopCount, 5);
    // The records above change within sell() itself; the scene object is looked for after a frame
    // has run.
    h->step();
    EXPECT_EQ(objectOn(2), nullptr);
    EXPECT_EQ(map->getBoxItemList().size(), db->boxItemDataList.size());
}
