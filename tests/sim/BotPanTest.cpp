#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/AnimalData.hpp"
#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "sim/Bot.hpp"
#include "support/GameHarness.hpp"
#include "support/RunGame.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The island at its largest, with its only pair of dogs on the two bottom tiles, which a view
// zoomed in from the opening one leaves under the button bar.
json topPairSave(const engine::DateTime& now) {
    json save = json::parse(std::ifstream(fs::path(SNOUTVILLE_TEST_DATA) / "saves/late_game/expected.json"));
    save["mapData"] = {{"level", 9}, {"point", 0}};
    // The save is stamped with the harness clock's own start time, so it is as old as the moment
    // the game opens it.
    save["playerData"]["lastUpdated"] = {{"kind", "local"}, {"ticks", now.ticks}};
    json boxes = json::array(), items = json::array();
    // Buildings are kept from the late save, while its animals are dropped so that no other pair
    // can be merged.
    for (const json& i : save["boxItemDataList"])
        if (i["kind"] == "BuildingData") items.push_back(i);
    for (const auto& row : Tumblepaw::MasterManager::boxMasterList) {
        // These two tiles each get a level 1 animal; every other tile that is not a building is
        // open but empty.
        bool paired = row->boxMasterId == 31 || row->boxMasterId == 32;
        boxes.push_back({{"boxMasterId", row->boxMasterId},
                         {"boxType", row->mapType == Tumblepaw::MapType::BUILDING ? "BUILDING"
                                     : paired                                     ? "ANIMAL"
                                                                                  : "BLANK"},
                         {"x", row->x},
                         {"y", row->y}});
        if (paired)
            items.push_back({{"kind", "AnimalData"},
                             {"boxMasterId", row->boxMasterId},
                             {"level", 1},
                             {"attackBoxMasterId", 0}});
    }
    save["boxDataList"] = boxes;
    save["boxItemDataList"] = items;
    return save;
}

// Gives 0 when no animal stands on the tile, so the check after the merge can take the larger of
// two tiles, one of which has been emptied.
int levelOn(int boxMasterId) {
    for (const auto& item : Tumblepaw::DatabaseManager::i()->boxItemDataList)
        if (auto a = std::dynamic_pointer_cast<Tumblepaw::AnimalData>(item);
            a && a->boxMasterId == boxMasterId)
            return a->level;
    return 0;
}

}  // namespace

TEST(BotPanTest, DragsTheIslandToReachAPairUnderTheHud) {
    TempDir dir("snoutville-botpan");
    GameHarness::Options options;
    options.dataDir = (dir / "data").string();
    // The tile table, as the game reads it, to lay the save out on.
    std::string savedRoot = engine::Resources::root();
    engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
    Tumblepaw::MasterManager::load();
    engine::Resources::setRoot(savedRoot);
    std::ofstream(dir / "save.json") << topPairSave(options.clock).dump();
    GameRun load = runGame("save load " + (dir / "save.json").string() + " --data-dir " + options.dataDir);
    ASSERT_EQ(load.exitCode, 0) << load.output;

    {
        GameHarness h(options);
        ASSERT_TRUE(h.start()) << h.error();
        h.advance(1);
        ASSERT_EQ(levelOn(31), 1);
        ASSERT_EQ(levelOn(32), 1);
        // The opening view shows the whole island clear of the HUD; the player zooms in.
        engine::Camera::main()->node()->getComponent<Quillon::AspectFitCamera>()->size *= 0.65f;
        h.step();
        engine::Vec3 start = engine::Camera::main()->node()->position();

        // Looks at the board every second and does nothing but merge.
        sim::Strategy mergeOnly{"merge-only", 1, 0, 0, false, false, 1, 0};
        sim::Bot bot(h.engine(), mergeOnly, 1.0f / 30, 1);
        bot.play(8);

        engine::Vec3 now = engine::Camera::main()->node()->position();
        EXPECT_GT(std::abs(now.y - start.y), 0.1f) << "the island was never dragged";
        EXPECT_EQ(std::max(levelOn(31), levelOn(32)), 2) << "the bottom pair was never merged";
    }
}
