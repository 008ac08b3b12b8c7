#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace fs = std::filesystem;

// A headless run asked to stop (a service manager, Ctrl+C, a logout) ends soon, through the pause
// path, so the play since the last once-a-second save is kept, and says how it ended in its exit
// code. A closed pipe (SIGPIPE) ends nothing.
TEST(SignalTest, StopSignalsEndAHeadlessRunThatWouldWaitForever) {
    struct Case {
        int sig;
        const char* script;
    } cases[] = {{SIGTERM, "wait 1e9"}, {SIGINT, "drag 10 10 300 300 1e12"},
                 {SIGHUP, "wait 1e9"},  {SIGQUIT, "wait 1e9"},
                 {SIGUSR1, "wait 1e9"}, {SIGPIPE, "wait 1e9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + " during " + c.script);
        reliability::TempDir tmp;
        const fs::path dataDir = tmp.path() / "data";
        const fs::path script = tmp.path() / "run.txt";
        std::ofstream(script) << c.script << "\n";
        const pid_t pid =
            reliability::spawnHeadless({"--data-dir", dataDir.string(), "--script", script.string()});
        ASSERT_GT(pid, 0);

        // Playing: the first once-a-second save is in the store (the dump only reads).
        nlohmann::json seen;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            seen = reliability::dumpSave(dataDir);
            if (seen.is_object() && seen["userConfigData"].is_object()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(seen.is_object() && seen["userConfigData"].is_object()) << "the game never saved";
        ASSERT_EQ(kill(pid, c.sig), 0);
        int sig = c.sig;
        if (sig == SIGPIPE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            int status = 0;
            EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "a closed pipe ended the game";
            sig = SIGTERM;
            ASSERT_EQ(kill(pid, sig), 0);
        }

        int status = 0;
        pid_t done = 0;
        until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the run went on after the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        nlohmann::json d = reliability::dumpSave(dataDir);
        ASSERT_TRUE(d.is_object());
        EXPECT_TRUE(d["playerData"].is_object());
        // Saved on the way out: at least what the last once-a-second save had.
        EXPECT_GE(d["userConfigData"]["playTime"].get<double>(),
                  seen["userConfigData"]["playTime"].get<double>());
    }
}
