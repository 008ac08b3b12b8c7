/*
 * Checks that play goes on when the data folder can't be made, is read-only or is full, and that
 * the progress reaches the store file once writing works again. The first test runs the game as a
 * separate process and reads its output; the others run it in this process and break, then mend,
 * the folder under it. The running game and the helpers share one store singleton, so a game's
 * scope has to close before the file is read back. Gold serves as the measure of progress: it is
 * noted in memory, then compared with what the file holds.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/DataDir.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;
using reliability::Mount;
namespace fs = std::filesystem;

namespace {

engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}

// A game started on `dataDir` the way the program starts it: a folder that can't be made is no
// reason to stop. The store retries at once instead of once a second.
struct Game {
    explicit Game(const fs::path& dataDir) : h(options(dataDir)) {
        engine::log::captureInto(&log);
        // With no wait between retries, a single error line shows that repeats are held back, not
        // that a retry was never due.
        store().setRetryInterval(std::chrono::milliseconds(0));
        std::string err;
        engine::ensureDataDir(dataDir, &err);  // as the game does; it plays on when this fails
        started = h.engine().start(&err);
    }
    // The body runs before the members are destroyed, so capturing stops while the log vector
    // still exists. The interval is put back because later tests in this process use the same
    // store.
    ~Game() {
        engine::log::captureInto(nullptr);
        store().setRetryInterval(std::chrono::milliseconds(1000));
    }
    static GameHarness::Options options(const fs::path& dataDir) {
        GameHarness::Options o;
        o.dataDir = dataDir.string();
        return o;
    }
    double gold() { return DatabaseManager::i()->playerData->gold; }
    // Covers the whole run since the constructor, so a size of 1 after a recovery also means that
    // no second error came with it.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind("error: ", 0) == 0 && l.find("preference store") != std::string::npos)
                out.push_back(l);
        return out;
    }

    std::vector<std::string> log;
    GameHarness h;
    bool started = false;
};

// The gold the store file holds, read by a fresh store as the next start would.
double savedGold(const fs::path& dataDir) {
    store().open(dataDir.string());
    nlohmann::json d = SaveJson::dumpStore();
    store().close();
    // Gold is checked to be at least 0 elsewhere, so -1 for a lost player record fails each
    // comparison made here.
    return d.contains("playerData") && d["playerData"].is_object() ? d["playerData"]["gold"].get<double>()
                                                                   : -1;
}

}  // namespace

TEST(DataFolderTest, AFolderThatCantBeMadeGivesOneClearLineAndTheGamePlaysOn) {
    reliability::TempDir tmp;
    std::ofstream(tmp.path() / "blocker") << "a file where a folder should be";
    GameRun run =
        runGame("--headless --data-dir '" + (tmp.path() / "blocker" / "data").string() + "' --frames 200");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("is not a folder"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("playing without saving for now"), std::string::npos) << run.output;
}

// The folder is missing at start and can't be made; once it is there (a disk mounted late), the
// next save writes all of it.
TEST(DataFolderTest, AFolderThatAppearsLaterGetsEverythingPlayedSoFar) {
    reliability::TempDir tmp;
    const fs::path blocker = tmp.path() / "blocker";
    const fs::path dataDir = blocker / "data";
    std::ofstream(blocker) << "x";
    {
        Game g(dataDir);
        ASSERT_TRUE(g.started);
        EXPECT_FALSE(store().persistent());
        g.h.advance(30);
        EXPECT_EQ(g.errors().size(), 1u);  // reported once, not once per retry
        // The plain file has to go first: no folder can be created beneath it, not even by root.
        fs::remove(blocker);
        ASSERT_TRUE(fs::create_directories(dataDir));
        g.h.advance(3);
        EXPECT_TRUE(store().persistent());
        EXPECT_GT(g.gold(), 0);
    }
    EXPECT_TRUE(fs::is_directory(dataDir));
    EXPECT_GT(savedGold(dataDir), 0);
}

TEST(DataFolderTest, AReadOnlyFolderStillLoadsTheSaveAndTheNextWritableSaveKeepsThePlay) {
    reliability::TempDir tmp;
    Mount m(tmp.path() / "mnt", "size=4m,mode=0700");
    if (!m.mounted()) GTEST_SKIP() << "can't mount a tmpfs here (" << m.why() << "); needs root";
    const fs::path dataDir = tmp.path() / "mnt" / "data";
    double before = 0;
    {
        Game g(dataDir);
        ASSERT_TRUE(g.started);
        g.h.advance(30);
        before = g.gold();
    }
    ASSERT_GT(savedGold(dataDir), 0);
    // Linux refuses a read-only remount while a file there is open for writing, so the first
    // game's scope ends before this.
    ASSERT_TRUE(m.remount(true));
    double during = 0;
    {
        Game g(dataDir);
        ASSERT_TRUE(g.started);
        EXPECT_GE(g.gold(), before);  // the save was read although it can't be written
        g.h.advance(20);
        EXPECT_EQ(g.errors().size(), 1u);
        ASSERT_TRUE(m.remount(false));
        g.h.advance(3);
        EXPECT_TRUE(store().persistent());
        during = g.gold();
        EXPECT_GT(during, before);
    }
    EXPECT_GE(savedGold(dataDir), during);
}

TEST(DataFolderTest, AFullDiskLosesNothingOnceThereIsRoomAgain) {
    reliability::TempDir tmp;
    Mount m(tmp.path() / "mnt", "size=1m,mode=0700");
    if (!m.mounted()) GTEST_SKIP() << "can't mount a tmpfs here (" << m.why() << "); needs root";
    const fs::path dataDir = tmp.path() / "mnt" / "data";
    const fs::path filler = tmp.path() / "mnt" / "filler";
    double played = 0;
    {
        Game g(dataDir);
        ASSERT_TRUE(g.started);
        g.h.advance(10);
        {
            // The inner scope closes the filler; a removed file that is still open would keep its
            // space. At 4096 bytes a block, 1 MiB holds at most 256, so the loop soon ends on a
            // failed write.
            std::ofstream f(filler, std::ios::binary);
            std::string block(4096, 'x');
            while (f.write(block.data(), block.size())) {
            }
        }
        g.h.advance(30);
        std::vector<std::string> errors = g.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("full"), std::string::npos) << errors[0];
        EXPECT_FALSE(store().persistent());
        fs::remove(filler);
        g.h.advance(3);
        EXPECT_TRUE(store().persistent());
        played = g.gold();
    }
    EXPECT_GE(savedGold(dataDir), played);
}
