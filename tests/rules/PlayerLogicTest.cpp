/*
 * Covers the rules that depend on the player as a whole: when the tutorial ends and how many days
 * have passed since registration. The fixture tests move one field at a time against the frozen
 * clock. The last test swaps the fixture for a bare scene and asks one rule after another for its
 * answer when there are no records to read.
 */
#include <gtest/gtest.h>

#include "RulesFixture.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RateLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/TutorialLogic.hpp"
#include "rules/UserLogic.hpp"

using namespace Tumblepaw;

namespace {
class PlayerLogicTest : public RulesFixture {};
}  // namespace

TEST_F(PlayerLogicTest, TutorialLastsBelowLevelFive) {
    struct Case {
        int level;
        bool tutor;
    };
    const Case cases[] = {{1, true}, {4, true}, {5, false}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setPlayerLevel(c.level);
        EXPECT_EQ(TutorialLogic::isTutor(), c.tutor);
    }
    // A missing player record counts as a beginner's.
    db->playerData.reset();
    EXPECT_TRUE(TutorialLogic::isTutor());
}

TEST_F(PlayerLogicTest, RetentionCountsWholeDaysSinceRegistration) {
    struct Case {
        double secondsAgo;
        int days;
    };
    // A registration ahead of the clock counts no days.
    const Case cases[] = {{0, 0},     {86399, 0},         {86399.9999, 0},
                          {86400, 1}, {3 * 86400 + 5, 3}, {400 * 86400.0, 400},
                          {-10, 0},   {-3 * 86400.0, 0}};
    // Part days are cut off, not rounded: a ten-thousandth of a second short of 86400 is still day
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        db->userConfigData->registDate = ago(c.secondsAgo);
        EXPECT_EQ(UserLogic::getRetensionDays(), c.days);
    }
    // The oldest date there is still fits.
    db->userConfigData->registDate = {0, engine::DateTime::Kind::Local};
    // Tick 0 is the start of year 1. The frozen clock's 638720640000000000 ticks divided by
    // 864000000000 per day give exactly 739260.
    EXPECT_EQ(UserLogic::getRetensionDays(), 739260);
}

// A scene without a record set (a test scene, a layout preview) gets safe answers, not a crash.
TEST(RulesWithoutRecordsTest, AnswerSafeValues) {
    // Has no DatabaseManager, so the rules find a current scene but no records in it.
    engine::Scene scene;
    engine::Scene::setCurrent(&scene);
    AnimalMaster master;
    master.level = 3;
    EXPECT_EQ(GoldLogic::getEarnGoldSeconds(), 0.0);
    EXPECT_EQ(GoldLogic::getRebirthBonus(master), 1.0f);
    EXPECT_FALSE(ToolLogic::isDoubleMode());
    EXPECT_EQ(ToolLogic::getDoubleModeRest(), 0.0f);
    EXPECT_EQ(ToolLogic::getSpawnLevel(), 0);
    // Speed and gift rate are neutral at 1, while the spawn bonus above is added and so neutral at
    // 0.
    EXPECT_EQ(ToolLogic::getSpawnSpeed(), 1);
    EXPECT_EQ(ToolLogic::getGiftRate(), 1);
    EXPECT_TRUE(AnimalLogic::getShopAnimalMasterList().empty());
    EXPECT_EQ(AnimalLogic::getPlayerAnimalData(3), nullptr);
    EXPECT_FALSE(AnimalLogic::canSetShop(1));
    EXPECT_FALSE(AnimalLogic::canGetByMovie(1));
    // No number source is passed in, so the answer must hold whatever number is drawn.
    EXPECT_EQ(RateLogic::getDropType(), DropType::ANIMAL);
    EXPECT_TRUE(TutorialLogic::isTutor());
    EXPECT_EQ(UserLogic::getRetensionDays(), 0);
    // The scene is a local variable; leaving it current would hand later tests a dangling pointer.
    engine::Scene::setCurrent(nullptr);
}
