#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "core/Base64.hpp"
#include "core/DatabaseManager.hpp"
#include "core/RecordCodec.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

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
    Restored r;
    // Killed before the first commit (or before the folder was made): no saved game yet.
    GameRun none = runGame("--data-dir '" + dataDir.string() + "' save dump");
    if (none.exitCode == 1 && (none.output.find("no saved game") != std::string::npos ||
                               none.output.find("no folder") != std::string::npos))
        return r;
    nlohmann::json d = reliability::dumpSave(dataDir);
    EXPECT_TRUE(d.is_object()) << "save dump failed on " << dataDir << ": " << none.output;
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
    return reliability::spawnHeadless(
        {"--data-dir", dataDir.string(), "--seed", std::to_string(seed), "--script", script});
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

// The nine keys and a few kinds of damage, for the rounds that damage a record between kills.
const char* const kKeys[] = {
    DatabaseManager::PLAYER_DATA,      DatabaseManager::MAP_DATA,           DatabaseManager::BOX_DATA,
    DatabaseManager::BOX_ITEM_DATA,    DatabaseManager::PLAYER_ANIMAL_DATA, DatabaseManager::USER_OPTION_DATA,
    DatabaseManager::USER_ANIMAL_DATA, DatabaseManager::USER_CONFIG_DATA,   DatabaseManager::USER_TOOL_DATA};
const char* const kDamages[] = {"flipped bit",    "truncated",     "emptied",     "not Base64",
                                "another record", "file bit flip", "log bit flip"};
constexpr int kFileFlip = 5, kLogFlip = 6;

// One random bit of the store's file, or of its log when there is one, flipped as a bad sector
// would. SQLite is not opened first: closing it would fold the log into the file.
bool flipFileBit(const std::filesystem::path& dataDir, bool log, std::mt19937& rng) {
    std::filesystem::path file = dataDir / engine::PreferenceStore::kFileName;
    std::error_code ec;
    if (log && std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec) file += "-wal";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return false;
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = static_cast<std::streamoff>(std::uniform_int_distribution<uintmax_t>(0, size - 1)(rng));
    char byte = 0;
    io.seekg(at);
    io.read(&byte, 1);
    byte = static_cast<char>(byte ^ (1 << (rng() % 8)));
    io.seekp(at);
    io.write(&byte, 1);
    return static_cast<bool>(io);
}

// Damages one stored record in place, as a bad sector or a stray write would. False when the key
// isn't stored yet.
bool damageRecord(const std::filesystem::path& dataDir, const std::string& key, int damage,
                  std::mt19937& rng) {
    if (damage == kFileFlip || damage == kLogFlip) return flipFileBit(dataDir, damage == kLogFlip, rng);
    SQLite::Database db((dataDir / engine::PreferenceStore::kFileName).string(), SQLite::OPEN_READWRITE,
                        2000);
    auto valueOf = [&](const std::string& k) -> std::optional<std::string> {
        SQLite::Statement q(db, "SELECT value FROM prefs WHERE key = ?");
        q.bind(1, k);
        if (!q.executeStep()) return std::nullopt;
        return q.getColumn(0).getString();
    };
    std::optional<std::string> good = valueOf(key);
    if (!good || good->empty()) return false;
    std::string bad;
    switch (damage) {
        case 0: {
            std::string bytes = Base64::decode(*good).value_or(*good);
            size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(rng);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
            bad = Base64::encode(bytes);
            break;
        }
        case 1:
            bad = good->substr(0, good->size() / 2);
            break;
        case 2:
            break;
        case 3:
            bad = "level=99; gold=1e9 ??";
            break;
        default:
            bad = valueOf(DatabaseManager::key(kKeys[rng() % 9])).value_or("");
            break;
    }
    SQLite::Statement u(db, "UPDATE prefs SET value = ? WHERE key = ?");
    u.bind(1, bad);
    u.bind(2, key);
    u.exec();
    return true;
}

// What a dump's board breaks: two items on a tile, an item off the board, a tile whose type
// doesn't tell what stands on it. Empty when the board is whole.
std::string boardFault(const nlohmann::json& d) {
    std::map<int, std::string> type;
    for (const auto& t : d["boxDataList"])
        type[t["boxMasterId"].get<int>()] = t["boxType"].get<std::string>();
    std::map<int, std::string> on;
    for (const auto& item : d["boxItemDataList"]) {
        int id = item["boxMasterId"].get<int>();
        if (!type.count(id) || type[id] == "CLOSED")
            return "an item on tile " + std::to_string(id) + " off the board";
        if (on.count(id)) return "two items on tile " + std::to_string(id);
        const std::string kind = item["kind"].get<std::string>();
        on[id] = kind == "AnimalData" ? "ANIMAL" : kind == "BasketData" ? "BASKET" : "BUILDING";
    }
    for (const auto& [id, t] : type) {
        if (t == "CLOSED") continue;
        std::string want = on.count(id) ? on[id] : "BLANK";
        if (t != want) return "tile " + std::to_string(id) + " is " + t + " with " + want + " on it";
    }
    return "";
}

// Dogs and baskets of a dumped item list, counted once a tile.
size_t droppedItems(const nlohmann::json& items) {
    std::set<int> tiles;
    for (const auto& item : items)
        if (item["kind"] != "BuildingData") tiles.insert(item["boxMasterId"].get<int>());
    return tiles.size();
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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
    double savedPlayTime = 0;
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
        // Saves come every second of game time, so the saved play time grew before every late
        // kill; gold and level may not have (no dog earns yet early on).
        if (reportsWanted >= 5 && restored.playTime > savedPlayTime) ++progressed;
        saved = restored.progress;
        savedPlayTime = restored.playTime;
    }
    EXPECT_EQ(progressed, late) << "a late kill found no newer save than the one before it";

    // A plain run after all of it starts from the last save and ends cleanly.
    GameRun last = runGame("--headless --data-dir '" + dataDir.string() + "' --frames 120");
    EXPECT_EQ(last.exitCode, 0) << last.output;
    Restored after = restoredProgress(dataDir);
    ASSERT_TRUE(after.progress.has_value());
    if (saved) {
        EXPECT_GE(after.progress->level, saved->level);
    }
}

// Between kills one random record is damaged as well. Every restart must play: the board whole
// (no tile with two items, none typed for what isn't there) and, where a tile is free, a drop
// within three minutes of game time. tools/crash-test --damage runs 50 rounds.
TEST(CrashTest, EveryRestartAfterARandomRecordIsDamagedPlays) {
    TempDir tmp;
    const std::filesystem::path dataDir = tmp.path() / "data";
    const std::filesystem::path reports = tmp.path() / "reports";
    const char* roundsEnv = std::getenv("SNOUTVILLE_CRASH_DAMAGE_ROUNDS");
    const int rounds = roundsEnv && std::atoi(roundsEnv) > 0 ? std::atoi(roundsEnv) : 3;
    const char* seedEnv = std::getenv("SNOUTVILLE_CRASH_SEED");
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::strtoul(seedEnv, nullptr, 10)) : 20261226u;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(300, 2500);
    const std::filesystem::path verify = tmp.path() / "verify.txt";
    const std::filesystem::path before = tmp.path() / "before.json", after = tmp.path() / "after.json";
    {
        std::ofstream v(verify);
        // The first dump comes before any frame: the records as loaded and mended.
        v << "dump " << before.string() << "\nwait 180\ndump " << after.string() << "\n";
    }

    int damaged = 0, mends = 0, undecodable = 0, dropsWanted = 0, dropsLanded = 0, fellBack = 0, salvaged = 0;
    std::map<std::string, int> byKey;
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1) + " of " + std::to_string(rounds) + ", seed " +
                     std::to_string(seed));
        std::string script = writeScript(tmp.path() / "play.txt", reports, rng);
        pid_t pid = spawnGame(dataDir, script, rng());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        const std::string key = DatabaseManager::key(kKeys[rng() % 9]);
        const int damage = static_cast<int>(rng() % std::size(kDamages));
        const nlohmann::json undamaged = reliability::dumpSave(dataDir);
        if (std::filesystem::exists(dataDir / engine::PreferenceStore::kFileName) &&
            damageRecord(dataDir, key, damage, rng)) {
            ++damaged;
            ++byKey[key + " " + kDamages[damage]];
        }

        // Dogs and baskets the restart finds on distinct tiles (none of a list that doesn't decode).
        nlohmann::json stored = reliability::dumpSave(dataDir);
        const size_t storedItems = stored.is_object() && stored.contains("boxItemDataList")
                                       ? droppedItems(stored["boxItemDataList"])
                                       : 0;
        GameRun run = runGame("--headless --dt 0.25 --data-dir '" + dataDir.string() + "' --script '" +
                              verify.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        mends += static_cast<int>(countOf(run.output, "mended the loaded records"));
        fellBack += static_cast<int>(countOf(run.output, "its previous generation stands in"));
        salvaged += static_cast<int>(countOf(run.output, "and recovered"));
        undecodable += static_cast<int>(countOf(run.output, "can't decode the saved value"));
        nlohmann::json a = nlohmann::json::parse(std::ifstream(before), nullptr, false);
        nlohmann::json b = nlohmann::json::parse(std::ifstream(after), nullptr, false);
        ASSERT_TRUE(a.is_object() && b.is_object());
        EXPECT_EQ(boardFault(a), "") << key << " " << kDamages[damage];
        EXPECT_EQ(boardFault(b), "") << key << " " << kDamages[damage];
        // A damaged record costs at most its newest generation, a save a second old: the level
        // found is the stored one, or one below when that second's merge raised it.
        const bool recordDamage = damage < kFileFlip;
        if (recordDamage && undamaged.is_object() && undamaged["playerData"].is_object()) {
            EXPECT_GE(a["playerData"]["level"].get<int>(), undamaged["playerData"]["level"].get<int>() - 1)
                << key << " " << kDamages[damage];
            EXPECT_TRUE(a["userConfigData"].is_object()) << key << " " << kDamages[damage];
        }
        // Drops land at once where a start finds room (a new game's board fills in its first
        // moments), and on the timer after that.
        bool freeTile = false;
        for (const auto& t : a["boxDataList"]) freeTile = freeTile || t["boxType"] == "BLANK";
        const bool atStart = droppedItems(a["boxItemDataList"]) > storedItems;
        const bool later = b["boxItemDataList"].size() > a["boxItemDataList"].size();
        if (freeTile || atStart) {
            ++dropsWanted;
            dropsLanded += atStart || later;
            if (freeTile) {
                EXPECT_TRUE(later) << "no drop in three minutes after " << key << " " << kDamages[damage];
            }
        }
    }
    std::cout << "crash-test --damage: " << rounds << " rounds, " << damaged << " records damaged, "
              << undecodable << " undecodable at restart (" << fellBack << " from the generation before), "
              << salvaged << " damaged files salvaged, " << mends << " mends logged; drops landed on "
              << dropsLanded << " of " << dropsWanted << " restarts with room for one\n";
    for (const auto& [what, n] : byKey) std::cout << "  " << what << ": " << n << "\n";
}
