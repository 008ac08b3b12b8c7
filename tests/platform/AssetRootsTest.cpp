/*
 * Checks where the game looks for its assets and which folder it settles on. candidateRoots turns
 * the executable's folder into an ordered list of places, and findRoot takes the first folder in
 * such a list that really holds the assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/Resources.hpp"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

TEST(AssetRootsTest, TheSearchGoesFromTheBuildTreeToTheInstallPrefixToTheSources) {
    struct Case {
        fs::path exeDir;
        // Order matters here: assets beside the executable, then assets and share one level up,
        // and the source tree last. The paths don't have to exist.
        std::vector<fs::path> expected;
    } cases[] = {
        {"/usr/bin",
         {"/usr/bin/assets", "/usr/assets", "/usr/share/snoutville-stars", SNOUTVILLE_SOURCE_ASSETS}},
        {"/work/build/release",
         {"/work/build/release/assets", "/work/build/assets", "/work/build/share/snoutville-stars",
          SNOUTVILLE_SOURCE_ASSETS}},
        {"", {SNOUTVILLE_SOURCE_ASSETS}},  // the executable's place is unknown
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::candidateRoots(c.exeDir), c.expected) << c.exeDir;
}

class AssetRootsDirTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("snoutville-roots-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Makes the least that passes for an asset folder: a Scenes folder and a settings.json.
    fs::path makeAssets(const std::string& name) {
        fs::path p = dir / name;
        fs::create_directories(p / "Scenes");
        std::ofstream(p / "settings.json") << "{}";
        return p;
    }
};

TEST_F(AssetRootsDirTest, TheFirstFolderHoldingTheAssetsWinsAndHalfAFolderIsSkipped) {
    fs::path half = dir / "half";
    fs::create_directories(half / "Scenes");  // no settings.json
    fs::path installed = makeAssets("share");
    fs::path later = makeAssets("later");
    // The first entry doesn't exist and the second is incomplete. The last two are both usable, so
    // only their order makes the third one win.
    EXPECT_EQ(Resources::findRoot({dir / "missing", half, installed, later}), installed);
}

TEST_F(AssetRootsDirTest, WithNoAssetsAnywhereTheErrorNamesEveryFolderTried) {
    std::string error;
    EXPECT_FALSE(Resources::findRoot({dir / "a", dir / "b"}, &error));
    EXPECT_NE(error.find((dir / "a").string()), std::string::npos) << error;
    EXPECT_NE(error.find((dir / "b").string()), std::string::npos) << error;
    // Besides the folders, the message has to mention the option with which the player can name
    // one.
    EXPECT_NE(error.find("--assets"), std::string::npos) << error;
}

}  // namespace
