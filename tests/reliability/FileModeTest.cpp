#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/WindowGeometry.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace fs = std::filesystem;

namespace {
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

// The data folder holds the player's progress and log: owner only, whatever the umask, and files
// an older build left readable are tightened on the next start.
TEST(FileModeTest, TheDataFolderIsPrivateAndSoIsEveryFileInIt) {
    reliability::TempDir tmp;
    const fs::path dataDir = tmp.path() / "share" / "data";
    const fs::path script = tmp.path() / "run.txt";
    // The screenshot the share button takes lands in the data folder under this name.
    std::ofstream(script) << "frames 150\nscreenshot " << (dataDir / "screenShotNormal.png").string() << "\n";
    const std::string run =
        "--headless --script '" + script.string() + "' --data-dir '" + dataDir.string() + "'";
    mode_t old = umask(0);  // the most careless umask there is
    GameRun first = runGame(run);
    umask(old);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const fs::path store = dataDir / engine::PreferenceStore::kFileName;
    ASSERT_TRUE(fs::exists(store));
    fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    fs::permissions(dataDir / "snoutville.log", fs::perms::all);

    ASSERT_EQ(runGame(run).exitCode, 0);
    EXPECT_EQ(modeOf(tmp.path() / "share"), 0700u);
    EXPECT_EQ(modeOf(dataDir), 0700u);
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dataDir)) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(modeOf(e.path()), 0600u) << e.path();
    }
    EXPECT_GE(files, 4);  // the store, the log, the lock and the screenshot at least
    EXPECT_TRUE(fs::exists(dataDir / "screenShotNormal.png"));
}

// A file the game rewrites is replaced whole or not at all: a full disk leaves the previous one
// as it was, never empty; and a new one is private whatever the umask.
TEST(FileModeTest, AFullDiskLeavesThePreviousWindowPlaceWhole) {
    reliability::TempDir tmp;
    reliability::Mount m(tmp.path() / "mnt", "size=256k,mode=0700");
    if (!m.mounted()) GTEST_SKIP() << "can't mount a tmpfs here (" << m.why() << "); needs root";
    const fs::path file = tmp.path() / "mnt" / "window.json";
    mode_t old = umask(0);
    ASSERT_TRUE((engine::WindowGeometry{40, 50, 400, 700}.save(file)));
    umask(old);
    EXPECT_EQ(modeOf(file), 0600u);
    {
        std::ofstream fill(tmp.path() / "mnt" / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) fill.flush();
    }
    EXPECT_FALSE((engine::WindowGeometry{1, 2, 300, 600}.save(file)));
    auto kept = engine::WindowGeometry::load(file);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->x, 40);
    EXPECT_EQ(kept->width, 400);
    for (const auto& e : fs::directory_iterator(tmp.path() / "mnt"))
        EXPECT_TRUE(e.path().filename() == "window.json" || e.path().filename() == "filler") << e.path();
}

// What a script writes (dump, tree, screenshot) replaces only a file of its own: a symbolic link is
// not followed nor replaced, a device or a pipe is refused, and the run says why and fails.
TEST(FileModeTest, AScriptWritesOnlyRegularFilesAndNeverFollowsALink) {
    struct Case {
        const char* name;
        const char* command;
        bool refused;
    } cases[] = {{"a file of its own", "dump", false},
                 {"a symbolic link to another file", "dump", true},
                 {"a pipe", "tree", true},
                 {"a symbolic link, for a screenshot", "screenshot", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reliability::TempDir tmp;
        const fs::path target = tmp.path() / "out";
        const fs::path other = tmp.path() / "someone-elses.txt";
        std::ofstream(other) << "keep me";
        const std::string name = c.name;
        if (name.find("link") != std::string::npos)
            fs::create_symlink(other, target);
        else if (name == "a pipe")
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        else
            std::ofstream(target) << "old";
        const fs::path script = tmp.path() / "run.txt";
        std::ofstream(script) << c.command << " " << target.string() << "\n";
        GameRun run = runGame("--headless --script '" + script.string() + "' --data-dir '" +
                              (tmp.path() / "data").string() + "'");
        std::ifstream in(other);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
        if (c.refused) {
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_NE(run.output.find("can't write"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            EXPECT_EQ(modeOf(target), 0600u);
        }
    }
}
