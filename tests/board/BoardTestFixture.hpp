/*
 * Sets up and takes down the world in which the board tests run, and gives them shortcuts between
 * records and scene objects. Some helpers append records straight to the database; others find the
 * node the board built for a record. A test fills the records first, then calls init on the board
 * manager, and only then looks up nodes, because none exist before that. Asset root, caches and
 * master tables are shared by the whole process, so TearDown resets them for the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Box.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/GameTimeManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/time/Clock.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"
#include "support/GameHarness.hpp"

// A running engine on an empty scene with the shipped tables and assets, a hand-filled record
// set, the game clock and a board manager that has not built anything yet. Every tool window
// started long ago.
class BoardTestFixture : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    // Both pointers are borrowed from scene nodes that own the components, so they are valid only
    // while those nodes live. A test that destroys the board node must assign map again.
    Tumblepaw::DatabaseManager* db = nullptr;
    Tumblepaw::MapManager* map = nullptr;

    void SetUp() override {
        savedRoot_ = engine::Resources::root();
        engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
        // The caches are cleared after the root changes, so nothing found under the previous root
        // is served to this test.
        Tumblepaw::SpriteFinder::clearCache();
        Tumblepaw::TemplateFinder::clearCache();
        Tumblepaw::MasterManager::load();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with db or
        // map still null. TearDown still runs.
        ASSERT_TRUE(h.start()) << h.error();

        db = h.scene().createRoot("DatabaseManager")->addComponent<Tumblepaw::DatabaseManager>();
        // The data parts are filled in before the clock and board components join the scene, so
        // neither can meet a missing one.
        db->playerData = std::make_shared<Tumblepaw::PlayerData>();
        db->playerData->level = 1;
        db->mapData = std::make_shared<Tumblepaw::MapData>();
        db->mapData->level = 1;
        db->userOptionData = std::make_shared<Tumblepaw::UserOptionData>();
        // Each date is set 100 days, or 8,640,000 seconds, before now. Being relative to the
        // clock, they stay in the past whenever the test runs.
        auto& o = *db->userOptionData;
        for (engine::DateTime* d :
             {&o.lastDoubleDate, &o.holdButtonFreeDate, &o.quickMergeFreeDate, &o.noAdsFreeDate,
              &o.spawnLevelFreeDate, &o.spawnSpeedFreeDate, &o.giftRateFreeDate})
            *d = engine::Clock::now().addSeconds(-100 * 86400.0);
        db->userConfigData = std::make_shared<Tumblepaw::PermanentUserConfigData>();
        db->userToolData = std::make_shared<Tumblepaw::PermanentUserToolData>();
        h.scene().createRoot("GameTimeManager")->addComponent<Tumblepaw::GameTimeManager>();
        map = h.scene().createRoot("MapManager")->addComponent<Tumblepaw::MapManager>();
    }

    void TearDown() override {
        // The root goes back before the caches are cleared. Emptying the tables keeps a test's
        // changes, such as erased rows, from outliving it; the next SetUp loads them again.
        engine::Resources::setRoot(savedRoot_);
        Tumblepaw::SpriteFinder::clearCache();
        Tumblepaw::TemplateFinder::clearCache();
        Tumblepaw::MasterManager::boxMasterList.clear();
        Tumblepaw::MasterManager::animalMasterList.clear();
        Tumblepaw::MasterManager::buildingMasterList.clear();
        Tumblepaw::MasterManager::missionMasterList.clear();
    }

    // A tile record from the shipped tile table, appended to the record set.
    std::shared_ptr<Tumblepaw::BoxData> tile(int boxMasterId,
                                             Tumblepaw::BoxType type = Tumblepaw::BoxType::BLANK) {
        auto b = std::make_shared<Tumblepaw::BoxData>();
        // An id without a table row is accepted and keeps the default x and y. Repeated ids are
        // not refused either, and boxData then finds the first.
        b->boxMasterId = boxMasterId;
        for (const auto& row : Tumblepaw::MasterManager::boxMasterList)
            if (row->boxMasterId == boxMasterId) {
                b->x = row->x;
                b->y = row->y;
            }
        b->boxType = type;
        db->boxDataList.push_back(b);
        return b;
    }
    // Every tile of the first map level, open; the building tile without its building.
    void firstMapLevel() {
        // Records are appended in table order, which becomes the board's record order.
        for (const auto& row : Tumblepaw::MasterManager::boxMasterList)
            if (row->map_level <= 1) tile(row->boxMasterId);
    }
    std::shared_ptr<Tumblepaw::AnimalData> animalRecord(int boxMasterId, int level,
                                                        int attackBoxMasterId = 0) {
        auto a = std::make_shared<Tumblepaw::AnimalData>();
        a->boxMasterId = boxMasterId;
        a->level = level;
        a->attackBoxMasterId = attackBoxMasterId;
        db->boxItemDataList.push_back(a);
        // Marks the tile only if its record already exists, so add tiles before their animals.
        // Otherwise the tile keeps the type it is later given.
        if (auto b = boxData(boxMasterId)) b->boxType = Tumblepaw::BoxType::ANIMAL;
        return a;
    }
    std::shared_ptr<Tumblepaw::BuildingData> buildingRecord(int boxMasterId, int level = 1) {
        // Unlike animalRecord, this leaves the tile's type alone. A test can set BUILDING itself
        // or leave that to init.
        auto b = std::make_shared<Tumblepaw::BuildingData>();
        b->boxMasterId = boxMasterId;
        b->level = level;
        db->boxItemDataList.push_back(b);
        return b;
    }
    // Returns null for an unknown id, which animalRecord and expectInvariants rely on to detect a
    // missing tile.
    std::shared_ptr<Tumblepaw::BoxData> boxData(int boxMasterId) const {
        for (const auto& b : db->boxDataList)
            if (b->boxMasterId == boxMasterId) return b;
        return nullptr;
    }
    engine::SceneNode* boxObject(int boxMasterId) const {
        // Goes from each node to its record and compares ids, so it follows the real link and not
        // the node's name. The result is null when no such tile has been built.
        for (const auto& ref : map->getBoxObjectList())
            if (auto d = Tumblepaw::MapManager::getBoxData(ref.get()); d && d->boxMasterId == boxMasterId)
                return ref.get();
        return nullptr;
    }
    engine::SceneNode* itemObject(const std::shared_ptr<Tumblepaw::BoxItemAbst>& record) const {
        // Compares record identity, not content, so two animals of the same level are told apart.
        for (const auto& ref : map->getBoxItemList())
            if (Tumblepaw::MapManager::getItemData(ref.get()) == record) return ref.get();
        return nullptr;
    }
    std::vector<std::string> itemNames() const {
        std::vector<std::string> out;
        // A list entry whose node has been destroyed appears as a marker, so a stale entry shows
        // up in the comparison.
        for (const auto& ref : map->getBoxItemList()) out.push_back(ref ? ref->name : "<gone>");
        return out;
    }
    // Records, tiles and scene objects in step.
    void expectInvariants() const {
        for (const auto& item : db->boxItemDataList) {
            auto tile = boxData(item->boxMasterId);
            ASSERT_TRUE(tile) << "item on missing tile " << item->boxMasterId;
            EXPECT_NE(tile->boxType, Tumblepaw::BoxType::BLANK) << "tile " << item->boxMasterId;
            EXPECT_NE(tile->boxType, Tumblepaw::BoxType::CLOSED) << "tile " << item->boxMasterId;
            // Exactly one object must carry the record: 0 means it was never shown, 2 means it was
            // built twice.
            int objects = 0;
            for (const auto& ref : map->getBoxItemList())
                if (Tumblepaw::MapManager::getItemData(ref.get()) == item) ++objects;
            EXPECT_EQ(objects, 1) << "item on tile " << item->boxMasterId;
        }
        // With one object per record proven above, equal sizes also rule out objects without a
        // record.
        EXPECT_EQ(map->getBoxItemList().size(), db->boxItemDataList.size());
        EXPECT_EQ(map->getBoxObjectList().size(), db->boxDataList.size());
    }
    void tapOn(engine::SceneNode* n) {
        // Posts the gesture directly with the node and its position, bypassing screen coordinates
        // and hit testing. Tests read the outcome right after this call.
        engine::NotificationCenter::instance().post(
            nullptr, "onGesture",
            {{"sceneNode", engine::Ref<engine::SceneNode>(n)}, {"vector3", n->position()}});
    }

private:
    std::filesystem::path savedRoot_;
};
