#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "support/RunGame.hpp"
#include "support/SaveDump.hpp"

// A new player's first minutes through the real binary: the tutorial merge and its celebration,
// then (set up as a level-6 player) a gift basket, a treasure and the double mode bought by
// video. The screenshots go to $SNOUTVILLE_SHOTS when set, for a person to look at.

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A level's gold per second, from the shipped animal table.
double attackOf(int level) {
    std::ifstream csv(std::string(SNOUTVILLE_SOURCE_ASSETS) + "/Masters/csv/AnimalMaster.csv");
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        if (std::stoi(line.substr(0, a)) == level) return std::stod(line.substr(b + 1, c - b - 1));
    }
    return 0;
}

class NewPlayerRunTest : public ::testing::Test {
protected:
    fs::path dir, shots;
    std::string data;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("snoutville-newplayer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = (dir / "data").string();
        const char* env = std::getenv("SNOUTVILLE_SHOTS");
        shots = env && *env ? fs::path(env) : dir / "shots";
        fs::create_directories(shots);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the lines on the saved game in the data folder, then quits.
    void play(const std::vector<std::string>& lines) {
        fs::path p = dir / "run.txt";
        std::ofstream out(p);
        for (const std::string& line : lines) out << line << "\n";
        out << "quit\n";
        out.close();
        GameRun r = runGame("--headless --data-dir " + data + " --script " + p.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    std::string shot(const std::string& name) const { return (shots / name).string(); }
    json read(const std::string& name) const { return json::parse(std::ifstream(dir / name)); }

    // Whether the scene-tree dump shows a node of that name (or, with `text`, one showing that text).
    static bool shows(const json& node, const std::string& name, const std::string& text = "") {
        if (node.contains("nodes")) return shows(node["nodes"], name, text);
        if (node.is_array()) {
            for (const json& child : node)
                if (shows(child, name, text)) return true;
            return false;
        }
        if (!node.value("visible", false)) return false;
        if (text.empty() ? node.value("name", "") == name : node.value("text", "") == text) return true;
        return shows(node["children"], name, text);
    }
    void expectPicture(const std::string& name) {
        ASSERT_TRUE(fs::exists(shot(name))) << name;
        EXPECT_GT(fs::file_size(shot(name)), 10000u) << name;
    }
};

}  // namespace

TEST_F(NewPlayerRunTest, MergeCelebrateThenOpenBasketsAndBuyTheDoubleModeByVideo) {
    // The tutorial fills the island; the top-left dog goes onto its twin above the building.
    ASSERT_NO_FATAL_FAILURE(play({"wait 2", "tap-node **/SkipButton", "wait 1", "dump " + at("before.json"),
                                  "screenshot " + shot("board.png"), "drag-world -0.82 0.65 0 0.65 0.5",
                                  "wait 1", "screenshot " + shot("celebration.png"),
                                  "dump " + at("merged.json"), "tree " + at("celebrating.json"),
                                  "tap-node **/CloseButton", "wait 1", "tree " + at("closed.json")}));
    json before = read("before.json"), merged = read("merged.json");
    json from = savedump::tileAt(before, -1, 1), to = savedump::tileAt(before, 0, 1);
    ASSERT_EQ(savedump::itemOn(before, from).value("level", 0), 1);
    ASSERT_EQ(savedump::itemOn(before, to).value("level", 0), 1);
    ASSERT_EQ(before["playerData"]["level"], 1);
    json dog = savedump::itemOn(merged, savedump::tileAt(merged, 0, 1));
    ASSERT_FALSE(dog.is_null());
    EXPECT_EQ(dog["kind"], "AnimalData");
    EXPECT_EQ(dog["level"], 2);
    EXPECT_TRUE(savedump::itemOn(merged, savedump::tileAt(merged, -1, 1)).is_null());
    EXPECT_EQ(merged["playerData"]["level"], 2);
    EXPECT_EQ(savedump::openTiles(merged), savedump::openTiles(before) + 1);
    EXPECT_TRUE(shows(read("celebrating.json"), "AnimalLevelupCanvas"));
    EXPECT_FALSE(shows(read("closed.json"), "AnimalLevelupCanvas"));

    // A level-6 player: the shop sells, so gifts drop. A gift basket on the freed tile, a
    // treasure in place of the new dog.
    json save = merged;
    save["playerData"]["level"] = 6;
    json giftTile = savedump::tileAt(save, -1, 1), treasureTile = savedump::tileAt(save, 0, 1);
    json items = json::array();
    for (const json& i : save["boxItemDataList"])
        if (i["boxMasterId"] != giftTile["boxMasterId"] && i["boxMasterId"] != treasureTile["boxMasterId"])
            items.push_back(i);
    items.push_back({{"kind", "BasketData"},
                     {"boxMasterId", giftTile["boxMasterId"]},
                     {"basketType", "ANIMAL"},
                     {"level", 0}});
    items.push_back({{"kind", "BasketData"},
                     {"boxMasterId", treasureTile["boxMasterId"]},
                     {"basketType", "TREASURE"},
                     {"level", 0}});
    save["boxItemDataList"] = items;
    for (json& b : save["boxDataList"])
        if (b["boxMasterId"] == giftTile["boxMasterId"] || b["boxMasterId"] == treasureTile["boxMasterId"])
            b["boxType"] = "BASKET";
    std::ofstream(dir / "save.json") << save.dump();
    GameRun load = runGame("save load " + at("save.json") + " --data-dir " + data);
    ASSERT_EQ(load.exitCode, 0) << load.output;

    // The first video needs a second to load, so the first Double tap finds none. A couple of
    // frames pass after each dialog opens, as they would under a player's finger.
    ASSERT_NO_FATAL_FAILURE(
        play({"frames 1", "tap-node **/DoubleButton", "frames 2", "tap-node **/Button0", "frames 2",
              "screenshot " + shot("loading.png"), "tree " + at("loading.json"), "tap-node **/Button0",
              "wait 2", "dump " + at("start.json"),
              // the day's first start past the tutorial: the daily gift, claimed (twice tapped)
              "tree " + at("gift.json"), "screenshot " + shot("gift.png"), "tap-node **/ClaimButton",
              "tap-node **/ClaimButton", "wait 0.3", "screenshot " + shot("gift-claimed.png"),
              "dump " + at("claimed.json"), "tap-node DailyGiftCanvas/Wrapper/Panel/CloseButton", "wait 0.3",
              // the gift basket on the freed tile
              "tap-world -0.82 0.65", "wait 0.35", "screenshot " + shot("egg.png"), "wait 1.5",
              "dump " + at("egg.json"), "tap-node **/CloseButton", "wait 1", "dump " + at("hatched.json"),
              // the treasure
              "tap-world 0 0.65", "wait 1", "screenshot " + shot("treasure.png"),
              "dump " + at("treasure.json"), "tap-node **/CloseButton", "wait 1",
              // the double mode, now that a video has loaded
              "tap-node **/DoubleButton", "frames 2", "tap-node **/Button0", "wait 2",
              "screenshot " + shot("ad.png"), "wait 4", "tap-node **/CloseButton", "wait 1",
              "dump " + at("final.json"),
              // the first mission: level 3 reached, claimed from the tools fan
              "tap-node **/ToolsButton", "wait 0.5", "tap-node **/MissionButton", "wait 1.2",
              "screenshot " + shot("missions.png"), "dump " + at("before-mission.json"),
              "tap-node MissionCanvas/Wrapper/ItemMenuPanel/ScrollView/Content/Node2/ActionButton",
              "tap-node MissionCanvas/Wrapper/ItemMenuPanel/ScrollView/Content/Node2/ActionButton",
              "frames 1", "dump " + at("mission.json")}));
    EXPECT_TRUE(shows(read("loading.json"), "", "Now Loading..."));
    EXPECT_TRUE(shows(read("loading.json"), "", "Again later."));
    json start = read("start.json"), egg = read("egg.json"), hatched = read("hatched.json");
    EXPECT_EQ(start["userConfigData"]["rewardCount"], save["userConfigData"]["rewardCount"]);
    EXPECT_EQ(start["userOptionData"]["lastDoubleDate"], save["userOptionData"]["lastDoubleDate"]);
    EXPECT_EQ(savedump::itemOn(egg, savedump::tileAt(egg, -1, 1)).value("kind", ""), "BasketData")
        << "waits for the egg scene";
    json hatchedDog = savedump::itemOn(hatched, savedump::tileAt(hatched, -1, 1));
    ASSERT_FALSE(hatchedDog.is_null());
    EXPECT_EQ(hatchedDog["kind"], "AnimalData");
    EXPECT_GE(hatchedDog["level"].get<int>(), 1);
    EXPECT_EQ(savedump::tileAt(hatched, -1, 1)["boxType"], "ANIMAL");

    json treasure = read("treasure.json");
    EXPECT_TRUE(savedump::itemOn(treasure, savedump::tileAt(treasure, 0, 1)).is_null());
    EXPECT_EQ(savedump::tileAt(treasure, 0, 1)["boxType"], "BLANK");
    // Minutes of the income of the island as it stood, at least that of one dog of the level.
    double income = 0;
    for (const json& item : treasure["boxItemDataList"])
        if (item.value("kind", "") == "AnimalData") income += attackOf(item["level"].get<int>());
    income = std::max(income, attackOf(6));
    const double bonus = Tumblepaw::AwayLogic::TREASURE_MINUTES * 60 * income;
    ASSERT_GT(bonus, 0);
    const double gained =
        treasure["playerData"]["gold"].get<double>() - hatched["playerData"]["gold"].get<double>();
    EXPECT_GE(gained, bonus);
    EXPECT_LT(gained, bonus * 1.5) << "paid once";

    json final = read("final.json");
    EXPECT_EQ(final["userConfigData"]["rewardCount"].get<int>(),
              save["userConfigData"]["rewardCount"].get<int>() + 1);
    EXPECT_GT(final["userOptionData"]["lastDoubleDate"]["ticks"].get<int64_t>(),
              hatched["userOptionData"]["lastDoubleDate"]["ticks"].get<int64_t>());
    EXPECT_EQ(final["playerData"]["level"], 6);

    // The daily gift: day 1, paid once as gold, and the calendar says when the next one comes.
    EXPECT_TRUE(shows(read("gift.json"), "DailyGiftCanvas")) << "opens by itself";
    EXPECT_TRUE(shows(read("gift.json"), "", "Your day 1 gift is ready!"));
    json claimed = read("claimed.json");
    EXPECT_EQ(claimed["dailyGiftData"]["day"], 1);
    EXPECT_GT(claimed["dailyGiftData"]["lastClaimDate"]["ticks"].get<int64_t>(), 0);
    EXPECT_GT(claimed["playerData"]["gold"].get<double>(), start["playerData"]["gold"].get<double>());

    // The first mission: two taps on GET claim the two ranks reached, one payment each; the
    // second rank's baskets wait for room on the full island.
    json beforeMission = read("before-mission.json"), mission = read("mission.json");
    auto rank = [](const json& dump, const char* category) {
        for (const json& m : dump["playerMissionDataList"])
            if (m["category"] == category) return m["rank"].get<int>();
        return -1;
    };
    EXPECT_EQ(rank(beforeMission, "LV"), 0);
    EXPECT_EQ(rank(mission, "LV"), 2);
    const double paid =
        mission["playerData"]["gold"].get<double>() - beforeMission["playerData"]["gold"].get<double>();
    EXPECT_GT(paid, 0);

    for (const char* name : {"board.png", "celebration.png", "loading.png", "egg.png", "treasure.png",
                             "ad.png", "gift.png", "gift-claimed.png", "missions.png"})
        expectPicture(name);
}
