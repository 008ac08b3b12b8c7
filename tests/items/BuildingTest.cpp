/*
 * Checks how a building gains experience, becomes ready and is raised by a tap, and what its
 * canvas shows meanwhile. Experience is the summed attack of the dogs linked to the building times
 * the seconds passed, held at the next level's requirement. Reaching that sets a ready flag, and
 * the tap obeys the flag. The board is built from the saved records, so each test writes its
 * records first and calls build() afterwards. The later fixture covers a one-time hint about
 * playing with the house, which depends on the dogs' places, the merge count and a flag in the
 * save.
 */
#include <gtest/gtest.h>

#include "board/BoardTestFixture.hpp"
#include "items/Animal.hpp"
#include "items/Building.hpp"
#include "items/BuildingCanvasRenderer.hpp"
#include "items/BuildingRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Animal;
using Tumblepaw::BoxItemModule::Building;
using Tumblepaw::BoxItemModule::BuildingCanvasRenderer;
using Tumblepaw::BoxItemModule::BuildingRenderer;

namespace {

// Shipped building levels: 2 needs 5000, 3 needs 25000; attack of dog level 1 is 1, level 4 is 11.
class BuildingTest : public BoardTestFixture {
protected:
    // The record exists from SetUp on, but the two pointers below stay null until build() has run.
    std::shared_ptr<BuildingData> data;
    Building* building = nullptr;
    BuildingRenderer* renderer = nullptr;

    void SetUp() override {
        BoardTestFixture::SetUp();
        firstMapLevel();
        data = buildingRecord(1);
    }
    // Call it once the records are in place: map->init() makes the objects that itemObject() then
    // looks up.
    void build() {
        map->init();
        h.step();
        building = itemObject(data)->getComponent<Building>();
        renderer = itemObject(data)->getComponent<BuildingRenderer>();
    }
    // Asks for activeInHierarchy, so a label under a hidden parent counts as not shown.
    bool labelShown() const { return renderer->canvasRenderer->levelupLabel->node()->activeInHierarchy(); }
    float fill() const { return renderer->canvasRenderer->fill->fillAmount; }
};

// The third argument of animalRecord() is the tile of the building the dog plays with, and 0 means
// none. The linked dogs give 1 + 11 = 12 a second, so 1200 in 100 seconds; counting the unlinked
// neighbour would make it 2300.
TEST_F(BuildingTest, GainsFromLinkedAnimalsOnly) {
    animalRecord(2, 1, 1);
    animalRecord(3, 4, 1);
    animalRecord(4, 4, 0);  // beside it, but not playing with it
    build();
    building->attack(100);
    EXPECT_DOUBLE_EQ(data->exp, (1 + 11) * 100.0);
    EXPECT_FALSE(data->canLevelup);
}

TEST_F(BuildingTest, NoLinkedAnimalsNoExperience) {
    build();
    building->attack(3600);
    EXPECT_EQ(data->exp, 0);
}

// One level 4 dog earns 11 * 3600 = 39600, and what exceeds 5000 is dropped. No frame runs between
// attack() and the checks, so attack() itself has to refresh the canvas.
TEST_F(BuildingTest, ExperienceStopsAtTheRequirementAndTheHouseSaysAtOnceThatItIsReady) {
    animalRecord(2, 4, 1);
    build();
    building->attack(3600);  // 39600 against 5000
    EXPECT_EQ(data->exp, 5000);
    EXPECT_TRUE(data->canLevelup);
    EXPECT_TRUE(labelShown()) << "ready, and the cue is up on the return itself";
    EXPECT_FALSE(renderer->canvasRenderer->expLabel->node()->activeSelf()) << "no \"39.6k / 5k\"";
    EXPECT_EQ(fill(), 1.0f);
}

TEST_F(BuildingTest, TapRaisesAReadyBuildingByOneLevel) {
    build();
    EXPECT_EQ(renderer->renderer->sprite, "Sprites/Food/building_01");
    // Set by hand, without attack(), so the ready flag stays off. The tap goes by that flag and
    // does not compare the experience itself.
    data->exp = 5000;
    building->tap();
    EXPECT_EQ(data->level, 1) << "enough experience, but not marked ready";

    data->canLevelup = true;
    tapOn(itemObject(data));
    EXPECT_EQ(data->level, 2);
    EXPECT_EQ(data->exp, 0);
    EXPECT_FALSE(data->canLevelup);
    EXPECT_EQ(renderer->renderer->sprite, "Sprites/Food/building_02");
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_FALSE(labelShown());
    // Gives the shake time to finish; a scale left over from it would stay on the building.
    h.advance(0.5);
    EXPECT_EQ(itemObject(data)->localScale, engine::Vec3::one()) << "the shake ends at full size";

    building->tap();
    EXPECT_EQ(data->level, 2) << "not ready again";
}

TEST_F(BuildingTest, GaugeShowsProgressTowardTheNextLevel) {
    // A quarter of the 5000 that level 2 needs, hence a fill of 0.25.
    data->exp = 1250;
    build();
    EXPECT_FLOAT_EQ(fill(), 0.25f);
    EXPECT_FALSE(labelShown());
}

// The fill's parent is what gets hidden, so the whole gauge goes and not just its bar. Being ready
// shows it even at zero experience.
TEST_F(BuildingTest, AnEmptyGaugeIsHiddenUntilThereIsProgress) {
    struct Case {
        double exp;
        bool ready;
        bool shown;
    } cases[] = {{0, false, false}, {0, true, true}, {50, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        data->exp = c.exp;
        data->canLevelup = c.ready;
        // Built once, with the first case's values; later cases change the record and call
        // render() themselves.
        if (!building) build();
        renderer->canvasRenderer->render();
        EXPECT_EQ(renderer->canvasRenderer->fill->node()->parent()->activeSelf(), c.shown);
    }
}

// A linked dog is enough to show the gauge at zero experience, where an unlinked house hides it.
TEST_F(BuildingTest, ADogPutToPlayWithTheHouseShowsTheGaugeItWillFill) {
    auto record = animalRecord(2, 1);
    build();
    BuildingCanvasRenderer* canvas = renderer->canvasRenderer.get();
    EXPECT_FALSE(canvas->fill->node()->parent()->activeSelf());
    itemObject(record)->getComponent<Animal>()->setBuilding(boxData(1));
    h.advance(0.5);
    EXPECT_TRUE(canvas->fill->node()->parent()->activeSelf());
    EXPECT_EQ(canvas->expLabel->text, "0 / 5k");
}

// The numbers show only while there is progress and the house isn't ready. A record beyond its
// target is cut to it for display: 82800 reads "5k / 5k". At level 2 the target becomes 25000.
TEST_F(BuildingTest, WhileItGainsTheGaugeSaysHowFar) {
    struct Case {
        int level;
        double exp;
        bool ready;
        const char* numbers;  // "": no numbers shown
    } cases[] = {{1, 0, false, ""},           {1, 120, false, "120 / 5k"},  {1, 1250, false, "1.25k / 5k"},
                 {1, 5000, true, ""},         {1, 82800, false, "5k / 5k"},  // never past the target,
                                                                             // whatever the record says
                 {2, 100, false, "100 / 25k"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        data->level = c.level;
        data->exp = c.exp;
        data->canLevelup = c.ready;
        if (!building) build();
        BuildingCanvasRenderer* canvas = renderer->canvasRenderer.get();
        canvas->render();
        EXPECT_EQ(canvas->expLabel->node()->activeSelf(), *c.numbers != 0);
        if (*c.numbers) {
            EXPECT_EQ(canvas->expLabel->text, c.numbers);
        }
    }
}

// Tile 2 is beside the house on tile 1; tile 8 is not.
class BuildingHintTest : public BuildingTest {
protected:
    // Starts with one merge made, since the hint is held back before the first merge.
    void SetUp() override {
        BuildingTest::SetUp();
        merged(1);
    }
    // Replaces the whole list with a single level 1 entry; a count of 0 stands for a new game.
    void merged(int count) {
        db->playerAnimalDataList.clear();
        auto a = std::make_shared<PlayerAnimalData>();
        a->level = 1;
        a->mergeCount = count;
        db->playerAnimalDataList.push_back(a);
    }
    bool hintShown() const { return renderer->canvasRenderer->hint->node()->activeInHierarchy(); }
    bool seen() const { return db->userConfigData->buildingHintSeen; }
    Animal* dog(const std::shared_ptr<AnimalData>& record) const {
        return itemObject(record)->getComponent<Animal>();
    }
};

// Takes the conditions one at a time: a dog beside the house, a merge made, and nothing covering
// the board. While one is missing, the seen flag must stay false too, or the hint would be lost
// without having been shown.
TEST_F(BuildingHintTest, TheFirstDogBesideAHouseTellsTheHintOnceAndATapTakesItAway) {
    auto record = animalRecord(8, 1);
    build();
    h.advance(1);
    EXPECT_FALSE(hintShown()) << "no dog beside the house yet";
    EXPECT_FALSE(seen());

    // A new game, whose dogs stand round the house before the first merge.
    merged(0);
    dog(record)->move(boxData(2));
    h.advance(1);
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(seen());
    merged(1);

    // A screen over the whole window, as a dialog's backdrop: the hint waits for the board.
    engine::SceneNode* cover = h.scene().createRoot("Dialog");
    cover->rectTransform();
    cover->addComponent<engine::Canvas>();
    cover->addComponent<engine::Image>();
    h.advance(1);
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(seen());

    cover->setActive(false);
    h.advance(0.5);
    EXPECT_TRUE(hintShown());
    EXPECT_TRUE(seen()) << "told as it shows, so a quit now does not tell it again";

    building->tap();
    EXPECT_FALSE(hintShown());
    // Moving away and back makes a fresh arrival beside the house, which must not bring the hint
    // up again.
    dog(record)->move(boxData(8));
    h.advance(0.5);
    dog(record)->move(boxData(2));
    h.advance(1);
    EXPECT_FALSE(hintShown()) << "once per save";
}

TEST_F(BuildingHintTest, ItGoesByItselfOrWhenADogPlaysAtTheHouse) {
    auto record = animalRecord(2, 1);
    build();
    h.advance(0.5);
    ASSERT_TRUE(hintShown());
    h.advance(BuildingCanvasRenderer::HINT_TIME);
    EXPECT_FALSE(hintShown());

    // Clearing the flag lets the same house show its hint a second time, now to be ended by a dog
    // starting to play.
    db->userConfigData->buildingHintSeen = false;
    h.advance(0.5);
    ASSERT_TRUE(hintShown());
    dog(record)->setBuilding(boxData(1));
    h.step(2);
    EXPECT_FALSE(hintShown());
}

TEST_F(BuildingHintTest, TheOpenToolsFanHidesTheBalloonAndItsTimeWaits) {
    auto* ui = h.scene().createRoot("UIManager")->addComponent<UIModule::UIManager>();
    animalRecord(2, 1);
    build();
    h.advance(0.5);
    ASSERT_TRUE(hintShown());
    ui->toolsShowing = true;  // the fan is drawn over the board, balloon and all
    // Waits just past one HINT_CHECK interval, so the change of toolsShowing has been noticed.
    h.advance(BuildingCanvasRenderer::HINT_CHECK + 0.05);
    EXPECT_FALSE(hintShown());
    // A full HINT_TIME passes behind the fan. If it counted, the balloon would not come back
    // below.
    h.advance(BuildingCanvasRenderer::HINT_TIME);
    ui->toolsShowing = false;
    h.advance(BuildingCanvasRenderer::HINT_CHECK + 0.05);
    EXPECT_TRUE(hintShown()) << "its time stood still behind the fan";
    h.advance(BuildingCanvasRenderer::HINT_TIME);
    EXPECT_FALSE(hintShown());
}

TEST_F(BuildingHintTest, ASaveThatToldItOrWhosePlayerFoundOutStaysQuiet) {
    db->userConfigData->buildingHintSeen = true;  // as a reload reads it back
    auto record = animalRecord(2, 1);
    build();
    h.advance(1);
    EXPECT_FALSE(hintShown());

    // An older save, whose player already has a dog playing at a house.
    db->userConfigData->buildingHintSeen = false;
    // The link is written straight into the record, as if loaded from a save, without going
    // through setBuilding().
    record->attackBoxMasterId = 1;
    // Looks at each of the 60 frames, because a hint that flashed up briefly would be missed by
    // one check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        ASSERT_FALSE(hintShown()) << "frame " << frame;
    }
    // The flag is set although nothing was shown: a dog already at play counts as the player
    // knowing.
    EXPECT_TRUE(seen());
}

// The last row has no next requirement, so nothing caps the gain: 1 * 1e6 twice gives 2e6. The
// gauge stays full, and a ready flag set by hand doesn't raise the level.
TEST_F(BuildingTest, TopLevelCollectsWithoutLimit) {
    auto top = MasterManager::buildingMasterList.back()->level;
    data->level = top;
    animalRecord(2, 1, 1);
    build();
    building->attack(1e6);
    building->attack(1e6);
    EXPECT_EQ(data->exp, 2e6);
    EXPECT_FALSE(data->canLevelup);
    EXPECT_EQ(fill(), 1.0f);
    data->canLevelup = true;
    building->tap();
    EXPECT_EQ(data->level, top);
}

TEST_F(BuildingTest, WithoutBuildingRowsNothingLevels) {
    // Emptied before build(), so the renderer also starts without rows. With no target to reach,
    // experience simply adds up and the gauge reads full.
    MasterManager::buildingMasterList.clear();
    animalRecord(2, 1, 1);
    build();
    building->attack(10);
    EXPECT_EQ(data->exp, 10);
    data->canLevelup = true;
    building->tap();
    EXPECT_EQ(data->level, 1);
    EXPECT_EQ(renderer->renderer->sprite, "Sprites/Food/building_01");
    EXPECT_EQ(fill(), 1.0f);
}

}  // namespace
