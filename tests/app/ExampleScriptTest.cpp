/*
 * Plays the shipped example script on a fresh data folder, then reads the save back with a second
 * run to count the merged dogs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// The README sends a new user to this script; it has to keep working as the game changes.
TEST(ExampleScriptTest, TheShippedFirstMergeScriptMergesTwoDogs) {
    TempDir dir("snoutville-example");
    // The examples folder is reached as a sibling of the assets folder, so
    // SNOUTVILLE_SOURCE_ASSETS must not end in a slash.
    const fs::path script = fs::path(SNOUTVILLE_SOURCE_ASSETS).parent_path() / "examples" / "first-merge.txt";
    const std::string data = " --data-dir " + (dir / "data").string();
    GameRun run = runGame("--headless" + data + " --script " + script.string() + " --screenshot " +
                          (dir / "out.png").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir / "out.png"));

    GameRun dump = runGame("save dump" + data);
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const nlohmann::json records = nlohmann::json::parse(dump.output);
    int merged = 0;
    // Each match adds 1, so the total of 1 expected below fails on no merge and on a second one
    // alike.
    for (const nlohmann::json& item : records["boxItemDataList"])
        merged += item["kind"] == "AnimalData" && item["level"] == 2;
    EXPECT_EQ(merged, 1) << dump.output;
}

}  // namespace
