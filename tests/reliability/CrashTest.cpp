#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "core/DatabaseManager.hpp"
#include "core/RecordCodec.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

extern char** environ;

using namespace Tumblepaw;
using reliability::TempDir;

namespace {

struct Progress {
    double gold = 0;
    int level = 0;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << "gold " << p.gold << ", level " << p.level;
}

// What a restart would find if the game died this instant: the store and its log copied while
// the game is stopped, then opened, which replays every transaction whose commit reached the log.
std::optional<Progress> committedProgress(const std::filesystem::path& dataDir,
                                          const std::filesystem::path& snap) {
    namespace fs = std::filesystem;
    fs::remove_all(snap);
    fs::create_directories(snap);
    const std::string name = engine::PreferenceStore::kFileName;
    if (!fs::exists(dataDir / name)) return std::nullopt;
    fs::copy_file(dataDir / name, snap / name);
    if (fs::exists(dataDir / (name + "-wal")))
        fs::copy_file(dataDir / (name + "-wal"), snap / (name + "-wal"));
    SQLite::Database db((snap / name).string(), SQLite::OPEN_READWRITE, 2000);
    if (!db.tableExists("prefs")) return std::nullopt;
    SQLite::Statement q(db, "SELECT value FROM prefs WHERE key = ?");
    q.bind(1, DatabaseManager::key(DatabaseManager::PLAYER_DATA));
    if (!q.executeStep()) return std::nullopt;
    std::shared_ptr<PlayerData> p;
    std::string why;
    if (!RecordCodec::decode(q.getColumn(0).getString(), p, &why) || !p) {
        ADD_FAILURE() << "the committed player record doesn't decode: " << why;
        return std::nullopt;
    }
    return Progress{p->gold, p->level};
}

struct Restored {
    std::optional<Progress> progress;
    double playTime = 0;  // seconds of play the saved records account for
};

Restored restoredProgress(const std::filesystem::path& dataDir) {
    nlohmann::json d = reliability::dumpSave(dataDir);
    EXPECT_TRUE(d.is_object()) << "save dump failed on " << dataDir;
    Restored r;
    if (!d.is_object()) return r;
    if (d["userConfigData"].is_object()) r.playTime = d["userConfigData"]["playTime"].get<double>();
    if (!d["playerData"].is_null())
        r.progress = Progress{d["playerData"]["gold"].get<double>(), d["playerData"]["level"].get<int>()};
    return r;
}

// Enough play that even a fast build is still busy when the kill comes.
constexpr int kSteps = 6000;
constexpr double kReportEvery = 0.25;  // game seconds between in-memory reports
// The game saves on the first frame after a second has passed, so saves lie a second and up to a
// frame apart.
constexpr double kSaveGap = 1.0 + 2.0 / 60;

// Play time of the newest complete in-memory report the game wrote before it died (-1: none).
double lastReportedPlayTime(const std::filesystem::path& reports) {
    for (int i = kSteps - 1; i >= 0; --i) {
        std::ifstream in(reports / ("m" + std::to_string(i) + ".json"));
        if (!in) continue;
        nlohmann::json d = nlohmann::json::parse(in, nullptr, false);  // the newest may be cut short
        if (d.is_object() && d["userConfigData"].is_object())
            return d["userConfigData"]["playTime"].get<double>();
    }
    return -1;
}

// A long session of taps, drags and trips to the background, different on every start; the game
// reports its records in memory every quarter second, so the test knows how far play had got.
std::string writeScript(const std::filesystem::path& file, const std::filesystem::path& reports,
                        std::mt19937& rng) {
    std::uniform_int_distribution<int> x(20, 520), y(60, 900), what(0, 39);
    std::filesystem::remove_all(reports);
    std::filesystem::create_directories(reports);
    std::ofstream out(file);
    out << "frames 2\n";
    for (int i = 0; i < kSteps; ++i) {
        out << "wait " << kReportEvery << "\n";
        int w = what(rng);
        if (w < 12)
            out << "tap " << x(rng) << " " << y(rng) << "\n";
        else if (w < 20)
            out << "drag " << x(rng) << " " << y(rng) << " " << x(rng) << " " << y(rng) << " 0.2\n";
        else if (w == 39)
            out << "pause\nframes 3\nresume\n";
        out << "dump " << (reports / ("m" + std::to_string(i) + ".json")).string() << "\n";
    }
    out << "wait 36000\n";  // and should it get through all of that, it idles until killed
    return file.string();
}

pid_t spawnGame(const std::filesystem::path& dataDir, const std::string& script, unsigned seed) {
    std::vector<std::string> args = {SNOUTVILLE_BINARY, "--headless",         "--data-dir", dataDir.string(),
                                     "--seed",          std::to_string(seed), "--script",   script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits until the game has written its report number n (it got that far into the script), or
// gives up after a generous bound so a slow machine or a sanitizer build still gets there.
bool waitForReport(const std::filesystem::path& reports, int n, pid_t pid) {
    const auto file = reports / ("m" + std::to_string(n) + ".json");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(file)) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) return false;  // it ended on its own
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int killsWanted() {
    const char* v = std::getenv("SNOUTVILLE_CRASH_KILLS");  // tools/crash-test --long sets 50
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 10;
}

}  // namespace

// The game is killed with SIGKILL at random moments, startup and saves included. It is stopped
// just before, so the test can see what the store holds at that instant: the restart must give
// back exactly that, and it must be a save made at most a second of play before the game's last
// report of its state in memory (reports come every quarter second).
TEST(CrashTest, EveryKillRestartsWithTheLastSavedGoldAndLevel) {
    TempDir tmp;
    const std::filesystem::path dataDir = tmp.path() / "data";
    const std::filesystem::path reports = tmp.path() / "reports";
    const int kills = killsWanted();
    const char* seedEnv = std::getenv("SNOUTVILLE_CRASH_SEED");
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::strtoul(seedEnv, nullptr, 10)) : 20261223u;
    std::mt19937 rng(seed);
    // Kills are placed by how far the game got, not by wall-clock time, so a slow machine kills at
    // the same moments of play: the first during start-up, the others after 1 to 16 reports (a
    // quarter second of play each) and a random part of the next one.
    std::uniform_int_distribution<int> reportsBeforeKill(1, 16), startupDelayMs(0, 150), extraMs(0, 60);

    std::optional<Progress> saved;  // what the last restart found
    int progressed = 0;
    int late = 0;  // kills after at least a second and a quarter of play: a save came before them
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " of " + std::to_string(kills) + ", seed " +
                     std::to_string(seed));
        std::string script = writeScript(tmp.path() / "play.txt", reports, rng);
        pid_t pid = spawnGame(dataDir, script, rng());
        ASSERT_GT(pid, 0);
        const int reportsWanted = k == 0 ? 0 : reportsBeforeKill(rng);
        if (reportsWanted == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startupDelayMs(rng)));
        } else {
            ASSERT_TRUE(waitForReport(reports, reportsWanted - 1, pid))
                << "the game showed no play (report " << reportsWanted << ") within two minutes";
            std::this_thread::sleep_for(std::chrono::milliseconds(extraMs(rng)));
        }
        if (reportsWanted >= 5) ++late;

        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0)
            << "the game ended before the kill (status " << status << ")";
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        std::optional<Progress> atKill = committedProgress(dataDir, tmp.path() / "snapshot");
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Restored restored = restoredProgress(dataDir);
        std::optional<Progress> expected = atKill ? atKill : saved;
        ASSERT_EQ(restored.progress.has_value(), expected.has_value());
        if (!restored.progress) continue;  // killed before the first save
        EXPECT_EQ(*restored.progress, *expected);
        EXPECT_GE(restored.progress->gold, 0);
        double reported = lastReportedPlayTime(reports);
        if (reported >= 0) {
            EXPECT_GE(restored.playTime, reported - kSaveGap);
        }
        if (reportsWanted >= 5 && (!saved || !(*restored.progress == *saved))) ++progressed;
        saved = restored.progress;
    }
    // The late kills came after the game had played and saved since the one before.
    EXPECT_GT(progressed, late / 2);

    // A plain run after all of it starts from the last save and ends cleanly.
    GameRun last = runGame("--headless --data-dir '" + dataDir.string() + "' --frames 120");
    EXPECT_EQ(last.exitCode, 0) << last.output;
    Restored after = restoredProgress(dataDir);
    ASSERT_TRUE(after.progress.has_value());
    if (saved) {
        EXPECT_GE(after.progress->level, saved->level);
    }
}
