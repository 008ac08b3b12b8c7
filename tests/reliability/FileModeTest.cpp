#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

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
    const std::string run = "--headless --frames 150 --data-dir '" + dataDir.string() + "'";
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
    EXPECT_GE(files, 3);  // the store, the log and the lock at least
}
