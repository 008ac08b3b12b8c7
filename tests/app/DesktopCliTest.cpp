/*
 * Runs the game binary through runGame and checks what a shell user meets: the exit code and the
 * printed text. The tests expect 0 for success, 2 for refused options or assets and 1 when no
 * window can be opened. They share no fixture; the folders made on disk carry the process id and
 * are removed at the end of the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/RunGame.hpp"

namespace fs = std::filesystem;

namespace {

TEST(DesktopCliTest, HelpAndVersionSayWhatTheProgramIs) {
    GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"Snoutville Stars", "--assets", "--version", "--headless", "--data-dir"})
        EXPECT_NE(help.output.find(word), std::string::npos) << word << "\n" << help.output;

    GameRun version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole rather than searched, so one extra line of output fails it.
    EXPECT_EQ(version.output, std::string("snoutville ") + SNOUTVILLE_VERSION + "\n");
}

TEST(DesktopCliTest, AnAssetsFolderAskedForWithoutTheAssetsIsRefusedByName) {
    fs::path empty = fs::temp_directory_path() / ("snoutville-noassets-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    // The data folder lies inside the folder under test, so the one remove_all at the end clears
    // both.
    std::string run = " --headless --frames 1 --data-dir " + (empty / "data").string();
    struct Case {
        bool byEnvironment;
        std::string args, names;
    } cases[] = {
        {false, run + " --assets " + empty.string(), "--assets"},
        {true, run, "SNOUTVILLE_ASSETS"},
    };
    for (const Case& c : cases) {
        const char* before = std::getenv("SNOUTVILLE_ASSETS");
        // Copied before setenv runs, because the pointer from getenv may not survive a change to
        // the environment.
        std::string saved = before ? before : "";
        if (c.byEnvironment) setenv("SNOUTVILLE_ASSETS", empty.c_str(), 1);
        GameRun r = runGame(c.args);
        // Put back before the checks, and unset if it was unset before, so the next case and the
        // later tests see the environment they started with.
        if (before)
            setenv("SNOUTVILLE_ASSETS", saved.c_str(), 1);
        else
            unsetenv("SNOUTVILLE_ASSETS");
        EXPECT_EQ(r.exitCode, 2) << c.names;
        EXPECT_NE(r.output.find(c.names + " " + empty.string() + ": not the game's assets"),
                  std::string::npos)
            << r.output;
    }
    // The control case: the same flags with the real assets must succeed, which ties the refusals
    // above to the folder.
    GameRun ok = runGame(run + " --assets " SNOUTVILLE_SOURCE_ASSETS);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    fs::remove_all(empty);
}

TEST(DesktopCliTest, WithoutADisplayTheWindowRunStopsAtOnceAndPointsToHeadless) {
    fs::path dir = fs::temp_directory_path() / ("snoutville-nodisplay-" + std::to_string(::getpid()));
    // Covers both a missing DISPLAY and one that names a display expected not to exist.
    for (const std::string& display : {std::string("-u DISPLAY"), std::string("DISPLAY=:987")}) {
        SCOPED_TRACE(display);
        // The timeout ends the unseen game this guards against, should it come back.
        GameRun r = runGame("--data-dir " + dir.string(),
                            "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + display + " timeout 60");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("snoutville: no display to open the window on"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("--headless plays without a window"), std::string::npos) << r.output;
        // The test never creates this folder itself, so finding it would mean the game wrote data
        // before it gave up.
        EXPECT_FALSE(fs::exists(dir)) << "nothing is made for a game that never started";
    }
    // A headless run needs no display.
    GameRun headless = runGame("--headless --frames 1 --data-dir " + dir.string(), "-u DISPLAY");
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    fs::remove_all(dir);
}

TEST(DesktopCliTest, HeadlessOptionsWithoutHeadlessAreRefusedBeforeAWindowOpens) {
    for (const char* option : {"--frames 10", "--script x.txt", "--dt 0.1", "--screenshot x.png"}) {
        GameRun r = runGame(std::string(option) + " --data-dir /nonexistent/never-made", "timeout 60");
        // The message names the option without its value, so "--frames 10" is cut at the space to
        // "--frames".
        std::string name = std::string(option).substr(0, std::string(option).find(' '));
        EXPECT_EQ(r.exitCode, 2) << option << "\n" << r.output;
        EXPECT_EQ(r.output,
                  "snoutville: " + name + " needs --headless (the window plays until it is closed)\n");
    }
}

}  // namespace
