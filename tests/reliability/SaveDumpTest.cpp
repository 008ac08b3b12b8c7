#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace fs = std::filesystem;
using reliability::Mount;

namespace {
// Every file under `dir` with its size and change time: what "changes nothing" is measured by.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A missing folder gives an empty map, the same as an empty folder, so callers that must tell
    // them apart check for the folder too.
    if (!fs::exists(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        // lstat describes a symbolic link itself and not its target, so a link put in place of a
        // file shows up.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // The modification time goes down to nanoseconds, so a rewrite with the same bytes still
        // differs, and the mode catches a change of permissions.
        out[e.path().string()] = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                 std::to_string(st.st_mtim.tv_nsec) + "/" + std::to_string(st.st_mode);
    }
    return out;
}

const std::string kStore = engine::PreferenceStore::kFileName;
}  // namespace

// `save dump` only reads: whatever the folder holds, it is left exactly as it was, and what can't
// be dumped is an error with the reason, never an empty dump.
TEST(SaveDumpTest, TheDumpReadsOnlyAndSaysWhyWhenThereIsNothingToRead) {
    reliability::TempDir tmp;
    const fs::path played = tmp.path() / "played";
    ASSERT_EQ(runGame("--headless --frames 90 --data-dir '" + played.string() + "'").exitCode, 0);

    struct Case {
        const char* name;
        std::function<fs::path()> folder;
        int exitCode;
        const char* says;  // in the output
    };
    const std::vector<Case> cases = {
        {"a saved game", [&] { return played; }, 0, "\"playerData\""},
        {"no folder", [&] { return tmp.path() / "missing"; }, 1, "no folder"},
        {"no store",
         [&] {
             fs::create_directories(tmp.path() / "empty");
             return tmp.path() / "empty";
         },
         1, "no saved game"},
        {"a damaged store",
         [&] {
             fs::create_directories(tmp.path() / "damaged");
             // The file starts with the words of an SQLite header but holds no database, so it is
             // found and then can't be read.
             std::ofstream(tmp.path() / "damaged" / kStore) << "SQLite format 3 and then nonsense";
             return tmp.path() / "damaged";
         },
         1, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called once per case, and before the snapshot, because the call may create the folder.
        const fs::path dir = c.folder();
        const auto before = snapshot(dir);
        GameRun r = runGame("save dump --data-dir '" + dir.string() + "'");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(snapshot(dir), before);
        // Only "no folder" expects false here: the dump must not create the folder it was asked to
        // read. The empty folder also has an empty snapshot, but its name makes the right side
        // true.
        EXPECT_EQ(fs::exists(dir), !before.empty() || std::string(c.name) != "no folder");
    }
}

TEST(SaveDumpTest, ASaveOnAReadOnlyMountIsDumped) {
    reliability::TempDir tmp;
    // Declared after `tmp`, so it is destroyed first, while the directory it is mounted in still
    // exists.
    Mount m(tmp.path() / "mnt", "size=4m,mode=0700");
    if (!m.mounted()) GTEST_SKIP() << "can't mount a tmpfs here (" << m.why() << "); needs root";
    const fs::path dir = tmp.path() / "mnt" / "data";
    ASSERT_EQ(runGame("--headless --frames 90 --data-dir '" + dir.string() + "'").exitCode, 0);
    ASSERT_TRUE(m.remount(true));
    GameRun r = runGame("save dump --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json d = reliability::dumpSave(dir);
    ASSERT_TRUE(d.is_object()) << r.output;
    EXPECT_TRUE(d["playerData"].is_object());
    // Writable again before the temporary folder is cleaned up.
    m.remount(false);
}

// `save load` on a document it refuses exits with 2, says why, and writes nothing: not JSON, a
// value the game can't hold, a mission list out of its table, a file far larger than any dump.
TEST(SaveDumpTest, ARefusedDocumentExitsNonZeroAndWritesNothing) {
    reliability::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    ASSERT_EQ(runGame("--headless --frames 90 --data-dir '" + data.string() + "'").exitCode, 0);
    const fs::path doc = tmp.path() / "save.json";
    struct Case {
        const char* name;
        std::string text;  // empty: a sparse file of 17 MiB
        const char* says;
    } cases[] = {
        {"not JSON", "{\"playerData\": ", "not JSON"},
        {"negative gold",
         R"({"playerData": {"level": 1, "gold": -5, "lastUpdated": {"ticks": 1, "kind": "local"}}})", "gold"},
        {"mission rank 999",
         R"({"playerMissionDataList": [{"category": "TAP", "rank": 999, "progress": 0, "lastDate": {"ticks": 0, "kind": "local"}}]})",
         "rank: 999"},
        {"far too large", "", "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text.empty()) {
            std::ofstream(doc).close();
            fs::resize_file(doc, 17u << 20);
        } else {
            std::ofstream(doc) << c.text;
        }
        const auto before = snapshot(data);
        GameRun run = runGame("save load '" + doc.string() + "' --data-dir '" + data.string() + "'");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("nothing was written"), std::string::npos) << run.output;
        EXPECT_EQ(snapshot(data), before);
    }
}
