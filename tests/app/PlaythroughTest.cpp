/*
 * Plays the game headlessly from short scripts and judges it by the save dumps, scene tree and
 * screenshots they leave behind. One test merges two dogs on a new save; the other edits a played
 * save into a level-6 one with a gift basket, loads it and opens the basket. Successive play calls
 * in a test share the data folder, so each run carries on from the last. Tiles are looked up by
 * grid position through the savedump helpers, while the scripts aim at them in world coordinates.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <functional>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.hpp"
#include "support/SaveDump.hpp"

// The real binary played from a script the way a new player would play it.

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PlaythroughTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string data;
    void SetUp() override {
        // The test's name is part of the folder name, so two tests run by one process never share
        // a save.
        dir = fs::temp_directory_path() / ("snoutville-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = (dir / "data").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `text` on the saved game in the data folder; the run must end cleanly.
    void play(const std::string& text) {
        // Each call overwrites run.txt but leaves the data folder alone, so progress carries over
        // from one call to the next.
        fs::path p = dir / "run.txt";
        // The unnamed stream is closed when the statement ends, so the whole script is on disk
        // before runGame starts.
        std::ofstream(p) << text;
        GameRun r = runGame("--headless --data-dir " + data + " --script " + p.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    json read(const std::string& name) { return json::parse(std::ifstream(dir / name)); }
    std::string path(const std::string& name) { return (dir / name).string(); }
};

}  // namespace

TEST_F(PlaythroughTest, ANewPlayerMergesTwoDogsAndANewLevelIsCelebrated) {
    // The carousel skipped once the tutorial has filled the island, then the top-left dog
    // dragged onto its twin above the building.
    ASSERT_NO_FATAL_FAILURE(play("wait 2\ntap-node **/SkipButton\nwait 1\ndump " + path("before.json") +
                                 "\ndrag-world -0.82 0.65 0 0.65 0.5\nwait 1\nscreenshot " +
                                 path("celebration.png") + "\ntree " + path("tree.json") + "\ndump " +
                                 path("after.json") + "\nquit\n"));
    json before = read("before.json");
    // Grid tiles (-1, 1) and (0, 1) are the two ends of the drag, world positions (-0.82, 0.65)
    // and (0, 0.65).
    json left = savedump::itemOn(before, savedump::tileAt(before, -1, 1)),
         target = savedump::itemOn(before, savedump::tileAt(before, 0, 1));
    ASSERT_FALSE(left.is_null());
    ASSERT_FALSE(target.is_null());
    ASSERT_EQ(left["kind"], "AnimalData");
    // The starting state is asserted, so that a changed tutorial layout shows up here and not as a
    // failed merge further down.
    ASSERT_EQ(left["level"], 1);
    ASSERT_EQ(target["level"], 1);
    ASSERT_EQ(before["playerData"]["level"], 1);

    json after = read("after.json");
    json merged = savedump::itemOn(after, savedump::tileAt(after, 0, 1));
    ASSERT_FALSE(merged.is_null());
    EXPECT_EQ(merged["kind"], "AnimalData");
    EXPECT_EQ(merged["level"], 2);
    EXPECT_EQ(after["playerData"]["level"], 2);
    // Reaching player level 2 must also open exactly one more tile.
    EXPECT_EQ(savedump::openTiles(after), savedump::openTiles(before) + 1);
    ASSERT_TRUE(fs::exists(path("celebration.png")));
    // Celebrated: the new-level screen is up and shows the new dog's texts.
    std::vector<std::string> shown;
    // Gathers the visible, non-empty texts under AnimalLevelupCanvas. The flag is passed by value,
    // so it stays true for all descendants of the canvas without leaking to its siblings. A
    // std::function is used because the lambda calls itself by name.
    std::function<void(const json&, bool)> walk = [&](const json& n, bool inside) {
        inside = inside || n.value("name", "") == "AnimalLevelupCanvas";
        if (inside && n.value("visible", false) && n.contains("text") &&
            !n["text"].get<std::string>().empty())
            shown.push_back(n["text"]);
        // A node without children yields an empty array, which ends the recursion.
        for (const json& c : n.value("children", json::array())) walk(c, inside);
    };
    const json tree = read("tree.json");
    for (const json& root : tree["nodes"]) walk(root, false);
    for (const char* text : {"NEW LEVEL!", "LEVEL 02"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end())
            << text << ": no new-level screen on show";
}

TEST_F(PlaythroughTest, AGiftBasketTappedOpensThroughTheEggSceneIntoAnAnimal) {
    // A player past the tutorial: one merge made, so later launches skip the carousel.
    ASSERT_NO_FATAL_FAILURE(
        play("wait 2\ntap-node **/SkipButton\nwait 1\ndrag-world -0.82 0.65 0 0.65 0.5\nwait 1\ndump " +
             path("start.json") + "\nquit\n"));

    // A level-6 player with a gift basket on the top-left tile.
    json save = read("start.json");
    // Set directly in the dump, which saves playing up to level 6.
    save["playerData"]["level"] = 6;
    json basketTile = savedump::tileAt(save, -1, 1);
    ASSERT_FALSE(basketTile.is_null());
    // Everything on the basket's tile is left out of the copy, so the basket added below is the
    // only item there.
    json items = json::array();
    for (const json& i : save["boxItemDataList"])
        if (i["boxMasterId"] != basketTile["boxMasterId"]) items.push_back(i);
    items.push_back({{"kind", "BasketData"},
                     {"boxMasterId", basketTile["boxMasterId"]},
                     {"basketType", "ANIMAL"},
                     {"level", 0}});
    save["boxItemDataList"] = items;
    std::ofstream(dir / "save.json") << save.dump();
    // Loaded into the same data folder that play uses, so the next run starts from the edited
    // save.
    GameRun load = runGame("save load " + path("save.json") + " --data-dir " + data);
    ASSERT_EQ(load.exitCode, 0) << load.output;

    // The wait of 4 gives the egg scene time to reach its close button; the dump is taken after
    // closing, when the animal should be on the tile.
    ASSERT_NO_FATAL_FAILURE(play("wait 1\ntap-world -0.82 0.65\nwait 4\nscreenshot " + path("egg.png") +
                                 "\ntap-node **/CloseButton\nwait 1\ndump " + path("opened.json") +
                                 "\nquit\n"));
    json opened = read("opened.json");
    json animal = savedump::itemOn(opened, savedump::tileAt(opened, -1, 1));
    // An empty tile fails here, and a basket that never opened fails on the kind below.
    ASSERT_FALSE(animal.is_null());
    EXPECT_EQ(animal["kind"], "AnimalData");
    // The hatched level isn't pinned to one value; any real level, from 1 up, will do.
    EXPECT_GE(animal["level"].get<int>(), 1);
    // Opening the basket must leave the player's own level as it was loaded.
    EXPECT_EQ(opened["playerData"]["level"], 6);
    EXPECT_TRUE(fs::exists(path("egg.png")));
}
