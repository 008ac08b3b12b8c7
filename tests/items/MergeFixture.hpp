#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "game/TimerManager.hpp"
#include "items/Animal.hpp"
#include "items/AnimalGesture.hpp"
#include "master/MasterManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "presentation/CameraMoveInputGesture.hpp"
#include "support/GameHarness.hpp"

// The real game scene booted on prepared records: the first island (tiles 1..9 around the
// building on tile 1 at (0, 0)), with the animals, baskets and extra tiles a test asks for.
// The drop timer is stopped so the board holds only what the test placed.
//   row  1: 7 (-1, 1)  2 (0, 1)  8 (1, 1)
//   row  0: 6 (-1, 0)  1 (0, 0)  3 (1, 0)
//   row -1: 9 (-1,-1)  5 (0,-1)  4 (1,-1)
class MergeFixture : public ::testing::Test {
protected:
    struct Board {
        int playerLevel = 5;  // past the tutorial
        int mapLevel = 1;
        int point = 0;
        bool building = true;                    // on tile 1 (false: the board lacks tile 1)
        std::map<int, int> animals;              // tile -> level
        std::vector<int> baskets;                // tiles with a gift basket
        std::vector<int> closed;                 // tiles of later map levels, still closed
        std::map<int, int> mergeCounts{{1, 1}};  // merged before: no how-to carousel
        int width = 540, height = 960;           // the window
    };

    std::filesystem::path dir;
    std::unique_ptr<GameHarness> h;
    Tumblepaw::DatabaseManager* db = nullptr;
    Tumblepaw::MapManager* map = nullptr;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snoutville-merge-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        h.reset();
        std::filesystem::remove_all(dir);
    }

    void boot(const Board& b) {
        GameHarness::Options o;
        o.dataDir = dir.string();
        o.width = b.width;
        o.height = b.height;
        std::filesystem::create_directories(dir);
        nlohmann::json date = {{"ticks", o.clock.ticks}, {"kind", "local"}};
        nlohmann::json doc;
        doc["playerData"] = {{"level", b.playerLevel}, {"gold", 0.0}, {"lastUpdated", date}};
        doc["mapData"] = {{"level", b.mapLevel}, {"point", b.point}};
        // Today's gift already taken, so its calendar stays shut over the board.
        doc["dailyGiftData"] = {{"day", 1}, {"lastClaimDate", date}};
        doc["boxDataList"] = nlohmann::json::array();
        doc["boxItemDataList"] = nlohmann::json::array();
        auto addTile = [&](const Tumblepaw::BoxMaster& row, const char* type) {
            doc["boxDataList"].push_back(
                {{"boxMasterId", row.boxMasterId}, {"x", row.x}, {"y", row.y}, {"boxType", type}});
        };
        Tumblepaw::MasterManager::load();
        for (const auto& row : Tumblepaw::MasterManager::boxMasterList) {
            int id = row->boxMasterId;
            if (id == 1 && !b.building) continue;  // no building: no building tile either
            if (row->map_level <= b.mapLevel) {
                const char* type = id == 1                                              ? "BUILDING"
                                   : b.animals.count(id)                                ? "ANIMAL"
                                   : std::count(b.baskets.begin(), b.baskets.end(), id) ? "BASKET"
                                                                                        : "BLANK";
                addTile(*row, type);
            } else if (std::count(b.closed.begin(), b.closed.end(), id)) {
                addTile(*row, "CLOSED");
            }
        }
        if (b.building)
            doc["boxItemDataList"].push_back({{"kind", "BuildingData"},
                                              {"boxMasterId", 1},
                                              {"level", 1},
                                              {"exp", 0.0},
                                              {"canLevelup", false}});
        for (auto [tile, level] : b.animals)
            doc["boxItemDataList"].push_back(
                {{"kind", "AnimalData"}, {"boxMasterId", tile}, {"level", level}, {"attackBoxMasterId", 0}});
        for (int tile : b.baskets)
            doc["boxItemDataList"].push_back(
                {{"kind", "BasketData"}, {"boxMasterId", tile}, {"basketType", "ANIMAL"}, {"level", 0}});
        doc["playerAnimalDataList"] = nlohmann::json::array();
        for (auto [level, count] : b.mergeCounts)
            doc["playerAnimalDataList"].push_back(
                {{"level", level}, {"shopCount", 0}, {"mergeCount", count}, {"lastShopRewardDate", date}});

        engine::PreferenceStore::instance().open(dir.string());
        std::string error;
        ASSERT_TRUE(Tumblepaw::SaveJson::loadStore(doc, &error)) << error;
        engine::PreferenceStore::instance().close();

        h = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(h->start()) << h->error();
        db = Tumblepaw::DatabaseManager::i();
        map = Tumblepaw::MapManager::i();
        ASSERT_TRUE(db && map);
        if (auto* timer = Tumblepaw::TimerManager::i()) timer->stopped = true;
        // The camera's drag mover would pan under the finger during a drag and the drop would
        // miss the tile aimed at; the game scene is to leave drags of board objects alone.
        if (auto* mover = h->scene().findObjectOfType<Tumblepaw::CameraMoveInputGesture>())
            mover->setEnabled(false);
        h->step(2);
    }

    std::shared_ptr<Tumblepaw::BoxData> tile(int id) const { return Tumblepaw::MapLogic::getBoxData(id); }
    std::shared_ptr<Tumblepaw::AnimalData> animalOn(int id) const {
        for (const auto& item : db->boxItemDataList)
            if (item->boxMasterId == id) return std::dynamic_pointer_cast<Tumblepaw::AnimalData>(item);
        return nullptr;
    }
    engine::SceneNode* objectOn(int id) const {
        for (const auto& ref : map->getBoxItemList())
            if (auto d = Tumblepaw::MapManager::getItemData(ref.get()); d && d->boxMasterId == id)
                return ref.get();
        return nullptr;
    }
    size_t animalCount() const {
        size_t n = 0;
        for (const auto& item : db->boxItemDataList)
            if (dynamic_cast<Tumblepaw::AnimalData*>(item.get())) ++n;
        return n;
    }
    engine::Vec3 worldOf(int id) const { return Tumblepaw::MapLogic::getWorldPosition(*tile(id)); }
    engine::Vec2 window(engine::Vec3 world) const {
        return engine::Screen::toTopLeft(engine::Camera::main()->worldToScreenPoint(world).xy());
    }
    // The world point at the bottom of the screen, well inside the sell strip.
    engine::Vec3 sellPoint() const { return engine::Camera::main()->viewportToWorldPoint({0.5f, 0.03f, 0}); }

    // Presses on `from`, moves to `to` over `seconds` and lets go, the way a finger does.
    // The animal hangs 0.1 above the finger, so the finger aims that much below the target.
    void drag(engine::Vec3 from, engine::Vec3 to, float seconds = 0.3f) {
        press(from);
        moveTo(from, {to.x, to.y - 0.1f, 0}, seconds);
        release();
    }
    void press(engine::Vec3 at) {
        last_ = window({at.x, at.y + 0.1f, 0});  // on the animal's body
        engine::Input::injectMouseDown(last_.x, last_.y);
        h->step();
    }
    void moveTo(engine::Vec3, engine::Vec3 to, float seconds) {
        engine::Vec2 start = last_, end = window(to);
        int steps = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            last_ = {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
            engine::Input::injectMouseMove(last_.x, last_.y);
            h->step();
        }
    }
    void release() {
        engine::Input::injectMouseUp(last_.x, last_.y);
        h->step();
    }

private:
    engine::Vec2 last_;
};
