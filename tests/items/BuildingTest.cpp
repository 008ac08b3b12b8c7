#include <gtest/gtest.h>

#include "board/BoardTestFixture.hpp"
#include "items/Building.hpp"
#include "items/BuildingCanvasRenderer.hpp"
#include "items/BuildingRenderer.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Building;
using Tumblepaw::BoxItemModule::BuildingCanvasRenderer;
using Tumblepaw::BoxItemModule::BuildingRenderer;

namespace {

// Shipped building levels: 2 needs 5000, 3 needs 25000; attack of dog level 1 is 1, level 4 is 11.
class BuildingTest : public BoardTestFixture {
protected:
    std::shared_ptr<BuildingData> data;
    Building* building = nullptr;
    BuildingRenderer* renderer = nullptr;

    void SetUp() override {
        BoardTestFixture::SetUp();
        firstMapLevel();
        data = buildingRecord(1);
    }
    void build() {
        map->init();
        h.step();
        building = itemObject(data)->getComponent<Building>();
        renderer = itemObject(data)->getComponent<BuildingRenderer>();
    }
    bool labelShown() const { return renderer->canvasRenderer->levelupLabel->node()->activeSelf(); }
    float fill() const { return renderer->canvasRenderer->fill->fillAmount; }
};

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

TEST_F(BuildingTest, ExperienceStopsAtTheRequirementAndTheLabelFollowsAtTheNextRedraw) {
    animalRecord(2, 4, 1);
    build();
    building->attack(3600);  // 39600 against 5000
    EXPECT_EQ(data->exp, 5000);
    EXPECT_TRUE(data->canLevelup);
    EXPECT_FALSE(labelShown()) << "the gauge was drawn before the cap";
    renderer->canvasRenderer->render();
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(fill(), 1.0f);
}

TEST_F(BuildingTest, TapRaisesAReadyBuildingByOneLevel) {
    build();
    EXPECT_EQ(renderer->renderer->sprite, "Sprites/Food/building_01");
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
    h.advance(0.5);
    EXPECT_EQ(itemObject(data)->localScale, engine::Vec3::one()) << "the shake ends at full size";

    building->tap();
    EXPECT_EQ(data->level, 2) << "not ready again";
}

TEST_F(BuildingTest, GaugeShowsProgressTowardTheNextLevel) {
    data->exp = 1250;
    build();
    EXPECT_FLOAT_EQ(fill(), 0.25f);
    EXPECT_FALSE(labelShown());
}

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
        if (!building) build();
        renderer->canvasRenderer->render();
        EXPECT_EQ(renderer->canvasRenderer->fill->node()->parent()->activeSelf(), c.shown);
    }
}

TEST_F(BuildingTest, WhileItGainsTheGaugeSaysHowFarAndAFirstHouseTellsWhatFeedsIt) {
    animalRecord(2, 1, 1);  // a dog playing beside it
    struct Case {
        int level;
        double exp;
        bool ready;
        const char* numbers;  // "": no numbers shown
        bool hint;
    } cases[] = {{1, 0, false, "", true},
                 {1, 120, false, "120 / 5k", true},
                 {1, 1250, false, "1.25k / 5k", false},
                 {1, 5000, true, "", false},
                 {2, 100, false, "100 / 25k", false}};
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
        EXPECT_EQ(canvas->hint->node()->activeSelf(), c.hint);
    }
    // No dog beside it: nothing to explain.
    data->level = 1;
    data->exp = 0;
    data->canLevelup = false;
    EXPECT_FALSE(BuildingCanvasRenderer::showsHint(*data, 5000, false));
}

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
