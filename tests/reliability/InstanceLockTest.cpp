#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/engine/Engine.hpp"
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

// Started again from the menu, the game brings the running window to the front and ends; with no
// window to show (a headless run holds the folder) it says so and exits 3.
TEST(InstanceLockTest, ASecondWindowBringsTheRunningOneForward) {
    reliability::TempDir tmp;
    const std::string dir = "--data-dir '" + tmp.path().string() + "'";
    {
        engine::InstanceLock running;
        ASSERT_TRUE(running.acquire(tmp.path()));
        GameRun second = runGame(dir);
        EXPECT_EQ(second.exitCode, 3) << second.output;
        EXPECT_FALSE(fs::exists(tmp.path() / engine::Engine::kRaiseRequest));
    }
    FILE* p = popen(("SDL_VIDEODRIVER=dummy exec " + std::string(SNOUTVILLE_BINARY) + " " + dir +
                     " >/dev/null 2>&1 & echo $!")
                        .c_str(),
                    "r");
    ASSERT_TRUE(p);
    int pid = 0;
    ASSERT_EQ(std::fscanf(p, "%d", &pid), 1);
    pclose(p);
    engine::InstanceLock probe;
    for (int i = 0; i < 600 && probe.acquire(tmp.path()); ++i) {
        probe.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Until its window loop runs (a loaded machine starts slowly), the box would be the answer.
    GameRun second{3, ""};
    for (int i = 0; i < 6 && second.exitCode == 3; ++i) second = runGame(dir);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("brought its window to the front"), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(tmp.path() / engine::Engine::kRaiseRequest));
}
