#include <gtest/gtest.h>

#include <string>

#include "platform/store/InstanceLock.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace fs = std::filesystem;

TEST(InstanceLockTest, OneHolderAtATimeAndTheFolderIsFreeAgainOnRelease) {
    reliability::TempDir tmp;
    engine::InstanceLock first, second;
    std::string error;
    ASSERT_TRUE(first.acquire(tmp.path(), &error)) << error;
    EXPECT_FALSE(second.acquire(tmp.path(), &error));
    EXPECT_EQ(error, "the game is already running on " + tmp.path().string());
    first.release();
    EXPECT_TRUE(second.acquire(tmp.path(), &error)) << error;
}

// Without a folder the game plays in memory: nothing to guard, nothing to refuse.
TEST(InstanceLockTest, AMissingFolderIsNoReasonToRefuse) {
    reliability::TempDir tmp;
    engine::InstanceLock lock;
    EXPECT_TRUE(lock.acquire(tmp.path() / "missing"));
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(lock.acquire({}));
}

// A second game on the same folder says why and exits 3 before it opens the store; reading the
// save stays possible.
TEST(InstanceLockTest, ASecondGameOnTheFolderStopsWithAClearMessage) {
    reliability::TempDir tmp;
    engine::InstanceLock running;
    ASSERT_TRUE(running.acquire(tmp.path()));
    const std::string dir = "--data-dir '" + tmp.path().string() + "'";
    const std::string message = "the game is already running on " + tmp.path().string();

    GameRun play = runGame("--headless --frames 10 " + dir);
    EXPECT_EQ(play.exitCode, 3) << play.output;
    EXPECT_NE(play.output.find(message), std::string::npos) << play.output;
    GameRun load = runGame("save load /dev/null " + dir);
    EXPECT_EQ(load.exitCode, 3) << load.output;
    EXPECT_FALSE(fs::exists(tmp.path() / engine::PreferenceStore::kFileName));

    // Not held up by the lock: it answers that there is no saved game yet.
    GameRun dump = runGame("save dump " + dir);
    EXPECT_EQ(dump.exitCode, 1) << dump.output;
    EXPECT_NE(dump.output.find("no saved game"), std::string::npos) << dump.output;
    running.release();
    EXPECT_EQ(runGame("--headless --frames 10 " + dir).exitCode, 0);
}
