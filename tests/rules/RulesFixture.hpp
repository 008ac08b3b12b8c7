/*
 * Gives each rule test the state that the rules otherwise find in a running game. SetUp makes the
 * scene current, freezes the clock and then fills the records on a DatabaseManager component,
 * which tests change directly through `db`. The clock, the current scene and the animal table are
 * global, so TearDown has to undo all three or the next test would inherit them.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Clock.hpp"

// A scene with a hand-filled record set, a frozen clock and a small animal table (levels 1 to
// 10). Every window of the tools starts long ago, as in a new game.
class RulesFixture : public ::testing::Test {
protected:
    // 2025-01-10 00:00 as local ticks.
    static constexpr engine::DateTime kNow{638720640000000000, engine::DateTime::Kind::Local};

    engine::Scene scene;
    // Not owned: the component belongs to the scene and is valid as long as it is.
    Tumblepaw::DatabaseManager* db = nullptr;

    void SetUp() override {
        // Comes first because the rules reach their records through the current scene.
        engine::Scene::setCurrent(&scene);
        engine::Clock::reset();
        engine::Clock::setFixed(kNow);
        db = scene.createRoot("DatabaseManager")->addComponent<Tumblepaw::DatabaseManager>();
        db->playerData = std::make_shared<Tumblepaw::PlayerData>();
        db->playerData->level = 1;
        db->userOptionData = std::make_shared<Tumblepaw::UserOptionData>();
        auto& o = *db->userOptionData;
        // A hundred days is far beyond the tools' 180-second window, so a test starts with no tool
        // running and opens just the ones it needs.
        for (engine::DateTime* d :
             {&o.lastDoubleDate, &o.holdButtonFreeDate, &o.quickMergeFreeDate, &o.noAdsFreeDate,
              &o.spawnLevelFreeDate, &o.spawnSpeedFreeDate, &o.giftRateFreeDate})
            *d = ago(100 * 86400.0);
        db->userToolData = std::make_shared<Tumblepaw::PermanentUserToolData>();
        db->userConfigData = std::make_shared<Tumblepaw::PermanentUserConfigData>();
        // Registered at this very moment, which makes zero days of retention.
        db->userConfigData->registDate = kNow;
        // Must be saved before the next line overwrites the table.
        savedAnimals_ = Tumblepaw::MasterManager::animalMasterList;
        Tumblepaw::MasterManager::animalMasterList = Tumblepaw::MasterManager::readAnimalMaster(kAnimalCsv);
    }

    void TearDown() override {
        Tumblepaw::MasterManager::animalMasterList = savedAnimals_;
        engine::Clock::reset();
        // The scene is destroyed together with the fixture, so nothing may point to it afterwards.
        engine::Scene::setCurrent(nullptr);
    }

    // A negative number of seconds gives a time ahead of the frozen clock.
    static engine::DateTime ago(double seconds) { return kNow.addSeconds(-seconds); }

    void setPlayerLevel(int level) { db->playerData->level = level; }

    // The level isn't checked against the table, so a test can put an unknown level on the board.
    void addAnimal(int level) {
        auto a = std::make_shared<Tumblepaw::AnimalData>();
        a->level = level;
        db->boxItemDataList.push_back(a);
    }

    // Hands out the table's own pointer, which lets tests check that a rule returned the row
    // itself and not a copy. A level not in the table gives null, so check before dereferencing.
    static std::shared_ptr<const Tumblepaw::AnimalMaster> row(int level) {
        for (const auto& r : Tumblepaw::MasterManager::animalMasterList)
            if (r->level == level) return r;
        return nullptr;
    }

    static std::vector<int> levelsOf(
        const std::vector<std::shared_ptr<const Tumblepaw::AnimalMaster>>& rows) {
        std::vector<int> out;
        // A null row becomes -1, so it shows up as a mismatch instead of crashing the test.
        for (const auto& r : rows) out.push_back(r ? r->level : -1);
        return out;
    }

private:
    // The attack column is what income is built from: 1 for level 1 and 2.5 for level 2 are the
    // sums expected in the gold tests.
    static constexpr const char* kAnimalCsv =
        "level,sprite,attack,shop_gold,name_en,active\n"
        "1,dog_01,1,100,A,1\n"
        "2,dog_02,2.5,250,B,1\n"
        "3,dog_03,6,600,C,1\n"
        "4,dog_04,14,1400,D,1\n"
        "5,dog_05,33,3300,E,1\n"
        "6,dog_06,80,8000,F,1\n"
        "7,dog_07,190,19000,G,1\n"
        "8,dog_08,450,45000,H,1\n"
        "9,dog_09,1000,100000,I,1\n"
        "10,dog_10,2400,240000,J,1\n";

    std::vector<std::shared_ptr<const Tumblepaw::AnimalMaster>> savedAnimals_;
};
