/*
 * Builds a suitable save by dumping, editing and reloading it as JSON, then plays four games in
 * one headless run driven by a script. The run leaves a save dump after each game, a scene tree
 * and screenshots, and the checks read only those files. prepareSave has to come first, since the
 * script counts on the state it sets up. Each gold prize is measured as the difference between two
 * neighbouring dumps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigame/MiniGamePrize.hpp"
#include "platform/time/Clock.hpp"
#include "support/RunGame.hpp"

// Every mini-game opened from the HUD's menu, played to its result and closed, on a saved game
// whose shop already sells dogs.

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives the test an empty folder of its own and removes it afterwards; the save, script, dumps and
// pictures all go there.
class MiniGamePlayTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string data;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("snoutville-minigames-" + std::to_string(::getpid()));
        // Clears leftovers of an earlier run that had the same process id and never reached
        // TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = (dir / "data").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) { return (dir / name).string(); }
    json read(const std::string& name) { return json::parse(std::ifstream(dir / name)); }
    void run(const std::string& args) {
        // An ASSERT here returns from run only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        GameRun r = runGame(args);
        ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    }

    // A level-7 player who has merged before (no carousel), back just now (no missed drops to
    // fill the island), with every dog taken off the island.
    void prepareSave() {
        // Two frames are enough to leave a save in the data folder for the dump to read.
        ASSERT_NO_FATAL_FAILURE(run("--headless --data-dir " + data + " --frames 2"));
        GameRun dump = runGame("save dump --data-dir " + data);
        ASSERT_EQ(dump.exitCode, 0) << dump.output;
        // Starts at the first brace, so text printed ahead of the JSON doesn't break the parse.
        json d = json::parse(dump.output.substr(dump.output.find('{')));
        d["playerData"]["level"] = 7;
        d["playerData"]["gold"] = 0;
        d["playerData"]["lastUpdated"]["ticks"] = engine::Clock::systemNow().ticks;
        for (json& a : d["playerAnimalDataList"]) a["mergeCount"] = 1;
        json items = json::array();
        for (json& b : d["boxDataList"])
            if (b["boxType"] == "ANIMAL") {
                // Tile and item have to change together: the tile becomes BLANK here, and its id
                // is kept so that the next loop drops whatever lay on it.
                b["boxType"] = "BLANK";
                freedIds.push_back(b["boxMasterId"].get<int>());
            }
        for (const json& i : d["boxItemDataList"])
            if (std::find(freedIds.begin(), freedIds.end(), i["boxMasterId"].get<int>()) == freedIds.end())
                items.push_back(i);
        d["boxItemDataList"] = items;
        std::ofstream(dir / "save.json") << d.dump();
        ASSERT_NO_FATAL_FAILURE(run("save load " + path("save.json") + " --data-dir " + data));
    }
    // Ids of the tiles that held dogs, filled by prepareSave and used there to filter the items.
    std::vector<int> freedIds;

    // Script lines that go through the tools fan and the mini-game menu to the given button. They
    // end in a newline, so the next command can be appended directly.
    static std::string open(const std::string& button) {
        return "tap-node **/ToolsButton\nwait 0.5\ntap-node **/MiniGameButton\nwait 0.5\ntap-node **/" +
               button + "\n";
    }
    // The kind is tested first, so basketType is only read from baskets.
    static int shopBags(const json& dump) {
        int n = 0;
        for (const json& i : dump["boxItemDataList"])
            n += i["kind"] == "BasketData" && i["basketType"] == "SHOPBAG";
        return n;
    }
    // Searches the top-level nodes only and returns a pointer into tree, which must outlive it, or
    // nullptr if the name isn't there.
    static const json* node(const json& tree, const std::string& name) {
        for (const json& n : tree["nodes"])
            if (n["name"] == name) return &n;
        return nullptr;
    }
};

TEST_F(MiniGamePlayTest, EachGameOpensFromTheMenuPlaysToItsResultAndGivesTheBoardBack) {
    ASSERT_NO_FATAL_FAILURE(prepareSave());
    // The roulettes are halted with their StopButton, while darts and balloon take a tap at a
    // fixed screen position. Each dump comes after the result is closed.
    const std::string script =
        // The day's first start opens the daily gift over the board.
        "wait 1.5\ntap-node **/ClaimButton\ntap-node DailyGiftCanvas/Wrapper/Panel/CloseButton\n"
        "wait 1\ntap-node **/ToolsButton\nwait 0.5\ntap-node **/MiniGameButton\nwait 0.5\nscreenshot " +
        path("menu.png") + "\ntap-node **/RouletteButton\nwait 4\nscreenshot " + path("roulette-mid.png") +
        "\ntap-node **/StopButton\nwait 10\nscreenshot " + path("roulette-result.png") +
        "\ntap-node **/CloseButton\nwait 1\ndump " + path("roulette.json") + "\n" +
        open("GoldRouletteButton") + "wait 1\nscreenshot " + path("gold-mid.png") +
        "\ntap-node **/StopButton\nwait 4\nscreenshot " + path("gold-result.png") +
        "\ntap-node **/CloseButton\nwait 1\ndump " + path("gold.json") + "\n" + open("DartsButton") +
        "wait 0.6\nscreenshot " + path("darts-mid.png") + "\ntap 270 480\nwait 1\nscreenshot " +
        path("darts-result.png") + "\ntap-node **/CloseButton\nwait 1\ndump " + path("darts.json") + "\n" +
        open("BalloonButton") + "wait 1.2\nscreenshot " + path("balloon-mid.png") +
        "\ntap 270 480\nwait 1.5\nscreenshot " + path("balloon-result.png") +
        "\ntap-node **/CloseButton\nwait 1\ndump " + path("balloon.json") + "\ntree " + path("tree.json") +
        "\nscreenshot " + path("board.png") + "\nquit\n";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it.
    std::ofstream(dir / "run.txt") << script;
    ASSERT_NO_FATAL_FAILURE(run("--headless --data-dir " + data + " --script " + path("run.txt")));

    json roulette = read("roulette.json"), gold = read("gold.json"), darts = read("darts.json"),
         balloon = read("balloon.json");
    EXPECT_EQ(shopBags(roulette), 1) << "the roulette's dog waits in a shop bag";
    // The first roulette is checked by its shop bag, so its dump serves as the starting gold for
    // the three games that follow.
    const double g0 = roulette["playerData"]["gold"], g1 = gold["playerData"]["gold"],
                 g2 = darts["playerData"]["gold"], g3 = balloon["playerData"]["gold"];
    // Dogs earn meanwhile, so only the darts' floor is exact.
    EXPECT_GT(g1 - g0, 1) << "gold roulette";
    // Half the top minutes, in seconds, times 110 gold per second, less 1 for tolerance. If
    // TOP_MINUTES were 10, the floor would be 0.5 * 10 * 60 * 110 - 1 = 32999.
    EXPECT_GT(g2 - g1, 0.5 * Tumblepaw::MiniGamePrize::TOP_MINUTES * 60 * 110 - 1)
        << "darts: at least half of the top prize's minutes of a level-7 dog";
    EXPECT_GT(g3 - g2, 10) << "balloon";

    json tree = read("tree.json");
    const json* hud = node(tree, "UIManager");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE((*hud)["children"][0]["visible"].get<bool>()) << "the HUD is back";
    // A closed canvas is still expected in the tree; it counts as closed when none of its children
    // is visible.
    for (const char* canvas : {"MiniGameMenuCanvas", "MiniBalloonGameCanvas", "DartsGame"}) {
        const json* n = node(tree, canvas);
        ASSERT_NE(n, nullptr) << canvas;
        for (const json& c : (*n)["children"])
            EXPECT_FALSE(c["visible"].get<bool>()) << canvas << "/" << c["name"];
    }
    // The size floor rejects a picture that compressed to almost nothing, and file_size throws if
    // the file was never written.
    for (const char* shot : {"menu", "roulette-mid", "roulette-result", "gold-mid", "gold-result",
                             "darts-mid", "darts-result", "balloon-mid", "balloon-result", "board"})
        EXPECT_GT(fs::file_size(dir / (std::string(shot) + ".png")), 10000u) << shot;
}

}  // namespace
