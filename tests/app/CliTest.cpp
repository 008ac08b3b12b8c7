/*
 * Starts the game through runGame() with different command lines and judges it from outside, by
 * exit code, printed output and the files it leaves. Each test works in its own temporary folder,
 * which holds the script, the dumps and usually the game's data. Tests that need a saved game
 * start the program again on the same data folder, so state passes between runs only through what
 * was stored.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.hpp"

namespace fs = std::filesystem;

namespace {
// Gives each test an empty folder before it starts and removes it afterwards, even when an
// assertion fails.
class CliTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Process id and test name together keep tests running in parallel out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("snoutville-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder behind, and process ids are reused.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Each call overwrites the same run.txt, so a returned path serves one run at a time. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // game is started.
    std::string script(const std::string& text) {
        fs::path p = dir / "run.txt";
        std::ofstream(p) << text;
        return p.string();
    }
};
}  // namespace

TEST_F(CliTest, HeadlessFramesRunAndLeaveTheStoreInTheDataFolder) {
    GameRun r = runGame("--headless --frames 60 --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "data" / "store.sqlite3"));
    // Masking with perms::all drops the special bits; the rest must be exactly owner read, write
    // and execute, with nothing for group or others.
    EXPECT_EQ(fs::status(dir / "data").permissions() & fs::perms::all, fs::perms::owner_all);
    // Headless plays on the silent driver: no sound card is looked for, nothing is said about it.
    EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("audio:"), std::string::npos) << r.output;
}

TEST_F(CliTest, AMalformedScriptLineExitsTwoNamingTheLine) {
    GameRun r = runGame("--headless --data-dir " + dir.string() + " --script " + script("frames 2\n\nfly 3\n"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
}

TEST_F(CliTest, TreeWritesTheLiveSceneAsJson) {
    fs::path tree = dir / "tree.json";
    GameRun r = runGame("--headless --data-dir " + dir.string() + " --script " +
                    script("frames 3\ntree " + tree.string() + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(tree);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // A plain text search, so it also depends on the dump's spacing: one blank after the colon.
    EXPECT_NE(text.find("\"name\": \"GameUtil\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"visible\": true"), std::string::npos);
}

// A paused game lets no game time pass: waiting changes nothing that would be saved.
TEST_F(CliTest, WaitingWhilePausedChangesNothing) {
    fs::path before = dir / "before.json", after = dir / "after.json";
    // The pause comes before the first dump, so the 120 waited between the two dumps passes
    // entirely while paused.
    GameRun r = runGame(
        "--headless --data-dir " + (dir / "data").string() + " --script " +
        script("wait 3\npause\ndump " + before.string() + "\nwait 120\ndump " + after.string() + "\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto read = [](const fs::path& p) { return nlohmann::json::parse(std::ifstream(p)); };
    nlohmann::json a = read(before), b = read(after);
    EXPECT_EQ(a["playerData"]["gold"], b["playerData"]["gold"]);
    // Comparing inside EXPECT_TRUE keeps a failure short: the message lists only the differing
    // paths, not two whole saves.
    EXPECT_TRUE(a == b) << nlohmann::json::diff(a, b).dump();
}

TEST_F(CliTest, BadOptionsAreRefusedWithUsageErrors) {
    EXPECT_EQ(runGame("--headless --window 12by7 --data-dir " + dir.string()).exitCode, 2);
    EXPECT_EQ(runGame("--headless --dt 0 --data-dir " + dir.string()).exitCode, 2);
    EXPECT_EQ(runGame("--no-such-flag").exitCode, 2);
    // The option is well formed here but names a scene that does not exist, so the code is 1,
    // where the malformed or unknown options above give 2.
    EXPECT_EQ(runGame("--headless --scene Scenes/Missing --data-dir " + dir.string()).exitCode, 1);
}

TEST_F(CliTest, ScriptsTapNodesAndWorldPointsAndTakeScreenshots) {
    fs::path before = dir / "before.json", after = dir / "after.json", shot = dir / "shot.png";
    // The script runs in order, so the two tree dumps bracket the input commands and show the
    // state before and after them.
    GameRun r = runGame("--headless --scene Scenes/Gallery --data-dir " + dir.string() + " --script " +
                        script("frames 2\n"
                               "tree " + before.string() + "\n"
                               "tap-node /GalleryCanvas/Controls/Toggle\n"
                               "tap-world 0 0\n"
                               "drag-world 0 0 1 0 0.2\n"
                               "key Escape\n"
                               "tree " + after.string() + "\n"
                               "screenshot " + shot.string() + "\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // The toggle was on and the tap on its node turned it off.
    EXPECT_NE(read(before).find("\"isOn\": true"), std::string::npos);
    EXPECT_NE(read(after).find("\"isOn\": false"), std::string::npos);
    EXPECT_NE(read(before).find("\"screenRect\""), std::string::npos);
    // A size floor only shows that an image with some content was written; the picture itself is
    // not compared.
    EXPECT_GT(fs::file_size(shot), 1000u);

    GameRun missing = runGame("--headless --scene Scenes/Gallery --data-dir " + dir.string() + " --script " +
                              script("frames 1\ntap-node **/NoSuchButton\n"));
    // The script parses, and fails only when the node is looked up: exit code 1, against 2 for a
    // line that cannot be parsed. The message still gives the script's line.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("line 2: no node **/NoSuchButton"), std::string::npos) << missing.output;
}

TEST_F(CliTest, ASecondRunRestoresTheBoardAndAnAbsenceWithoutAMergeEarnsNothing) {
    std::string data = (dir / "data").string();
    fs::path first = dir / "first.json", second = dir / "second.json";
    GameRun r1 = runGame("--headless --data-dir " + data + " --script " +
                         script("frames 300\ndump " + first.string() + "\n"));
    ASSERT_EQ(r1.exitCode, 0) << r1.output;
    // The clock jumps between pause and resume, which makes the gap an absence and not played
    // time. Only two frames run before the dump and two after the resume, so little ordinary
    // income can mix in.
    GameRun r2 = runGame("--headless --data-dir " + data + " --script " +
                         script("frames 2\npause\nclock +5000\nresume\nframes 2\ndump " + second.string() + "\n"));
    ASSERT_EQ(r2.exitCode, 0) << r2.output;
    auto read = [](const fs::path& p) { return nlohmann::json::parse(std::ifstream(p)); };
    nlohmann::json a = read(first), b = read(second);
    EXPECT_EQ(a["boxDataList"], b["boxDataList"]);
    // Only the number of items is compared, whereas tiles and map must match in full.
    EXPECT_EQ(a["boxItemDataList"].size(), b["boxItemDataList"].size());
    EXPECT_EQ(a["mapData"], b["mapData"]);
    // A player who has never merged earns nothing while away; the income of the frames
    // played since is all that was added.
    double earnedSince = b["playerData"]["gold"].get<double>() - a["playerData"]["gold"].get<double>();
    EXPECT_GE(earnedSince, 0);
    // Leaves room for the income of the few frames played, yet fails if the absence was paid at
    // any sizeable rate.
    EXPECT_LT(earnedSince, 100);

    // Reads the store after the second game has exited, so this checks what was saved and not just
    // what was live.
    GameRun dump = runGame("save dump --data-dir " + data);
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_EQ(nlohmann::json::parse(dump.output)["mapData"], b["mapData"]);
}

TEST_F(CliTest, TheEndOfARunSavesWhatWasPlayedSinceTheLastSave) {
    std::string data = (dir / "data").string();
    fs::path live = dir / "live.json";
    // 3.5 s: the first plays pay at 3 s, after the last once-a-second save.
    GameRun run = runGame("--headless --data-dir " + data + " --script " +
                          script("frames 210\ndump " + live.string() + "\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    GameRun saved = runGame("save dump --data-dir " + data);
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    double liveGold = nlohmann::json::parse(std::ifstream(live))["playerData"]["gold"].get<double>();
    // Without this, a run that earned nothing would pass the next comparison as 0 against 0.
    EXPECT_GT(liveGold, 0);
    // Exact equality is intended: the dump is the script's last command, and the stored number
    // must come back unrounded.
    EXPECT_EQ(nlohmann::json::parse(saved.output)["playerData"]["gold"].get<double>(), liveGold);
}
