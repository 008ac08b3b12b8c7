/*
 * Checks that preferences kept in an SQLite file survive restarts, a kill, an unusable folder, a
 * lock, damage and a full disk. Values are set in memory and reach the file at commitFrame() or
 * close(), so a test usually writes through one store, lets it go and opens another on the same
 * folder to see what was saved. Faults are made on the files directly, through a second SQLite
 * connection or in a forked child. The captured log shows whether a failure was told, and that it
 * was told once and not at every retry.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives text that looks like padded Base64, though the length isn't rounded to a multiple of four.
// The same seed gives the same text on every run, since the standard fixes the output of mt19937.
std::string base64Text(size_t n, unsigned seed) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(seed);
    std::string s(n, 'A');
    // The modulus is 64 and not the array's size, which is 65 with the terminating zero.
    for (char& c : s) c = kAlphabet[rng() % 64];
    if (n >= 2) s[n - 1] = s[n - 2] = '=';
    return s;
}

// The game's record set: nine keys of a few kilobytes of Base64 each.
std::vector<std::pair<std::string, std::string>> recordSet(unsigned seed) {
    std::vector<std::pair<std::string, std::string>> keys;
    // Lengths run from 2048 to 2048 + 768 * 8 = 8192, 46080 bytes in all. That is more than eleven
    // pages of 4096 bytes, so damage to one page can hit some records and spare others.
    for (int i = 0; i < 9; ++i)
        keys.emplace_back("TEST__Record" + std::to_string(i), base64Text(2048 + 768 * i, seed + i));
    return keys;
}

// Lets floats be compared by representation: NaN differs from itself under ==, while -0.0f equals
// 0.0f, so == would reject the one and miss a lost sign in the other.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Looks for the level at the very start of a line, so other levels don't count even if their text
// mentions an error.
int countErrors(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.rfind("error: ", 0) == 0; }));
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "snoutville-store-XXXXXX").string();
        // mkdtemp() fills in the X's in place, so `tmpl` holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / PreferenceStore::kFileName;
        log::captureInto(&logLines);
    }
    // Permissions are restored first, since a folder without them couldn't be emptied. The calls
    // with an error_code don't throw, so a failed cleanup doesn't end the run.
    void TearDown() override {
        log::captureInto(nullptr);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // A fresh store on `where`, as the game sees it at its next start.
    std::unique_ptr<PreferenceStore> reopen(const fs::path& where) {
        auto s = std::make_unique<PreferenceStore>();
        // With no wait between retries each commitFrame() tries the file at once, so tests of
        // recovery don't depend on time.
        s->setRetryInterval(std::chrono::milliseconds(0));
        // The result isn't passed on; callers read persistent() to learn whether the file is in
        // use.
        s->open(where.string());
        return s;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> logLines;
};

TEST_F(PreferenceStoreTest, ValuesOfEachKindSurviveReopenExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        std::variant<int, float, std::string> value;
    };
    // The edges of each kind. "bytes" holds a zero byte and one that isn't valid UTF-8, so its
    // length is given; a store that treated it as a C string would return just "a".
    const std::vector<Case> cases = {
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"half", 1.5f},
        {"negZero", -0.0f},
        {"nan", nan},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"empty", std::string()},
        {"record", base64Text(8192, 7)},
        {"bytes", std::string("a\0b\xff", 4)},
        {"hangul", std::string("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4")},
    };
    {
        auto s = reopen(dir);
        ASSERT_TRUE(s->persistent());
        for (const Case& c : cases) {
            if (auto* i = std::get_if<int>(&c.value)) s->setInt(c.key, *i);
            if (auto* f = std::get_if<float>(&c.value)) s->setFloat(c.key, *f);
            if (auto* t = std::get_if<std::string>(&c.value)) s->setString(c.key, *t);
        }
        ASSERT_TRUE(s->commitFrame());
    }
    // The first store ended with its block, so these values can only come from the file.
    auto s = reopen(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(s->hasKey(c.key));
        if (auto* i = std::get_if<int>(&c.value)) {
            // The defaults 42, 42.0f and "x" are the value of no case, so a lost value can't pass
            // by chance.
            EXPECT_EQ(s->getInt(c.key, 42), *i);
        } else if (auto* f = std::get_if<float>(&c.value)) {
            EXPECT_EQ(bits(s->getFloat(c.key, 42.0f)), bits(*f));
        } else {
            EXPECT_EQ(s->getString(c.key, "x"), std::get<std::string>(c.value));
        }
    }
    EXPECT_EQ(countErrors(logLines), 0);
}

TEST_F(PreferenceStoreTest, MissingKeyOrOtherKindGivesTheDefault) {
    PreferenceStore s;
    s.open("");
    s.setString("text", "5");
    s.setInt("int", 5);
    EXPECT_FALSE(s.hasKey("nothing"));
    EXPECT_EQ(s.getInt("nothing"), 0);
    EXPECT_EQ(s.getFloat("nothing"), 0.0f);
    EXPECT_EQ(s.getString("nothing"), "");
    // Kinds aren't converted into each other: the text "5" doesn't read as an int, nor the int 5
    // as a float or a string.
    EXPECT_EQ(s.getInt("text", -1), -1);
    EXPECT_EQ(s.getFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("int", "d"), "d");
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.filePath(), "");
    // A store that isn't persistent by choice still commits with success, unlike one whose folder
    // can't be used.
    EXPECT_TRUE(s.commitFrame());
}

TEST_F(PreferenceStoreTest, OverwriteDeleteAndDeleteAllReachTheFile) {
    {
        auto s = reopen(dir);
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->setInt("c", 3);
        s->setFloat("zero", 0.0f);
        ASSERT_TRUE(s->commitFrame());
        s->setFloat("zero", -0.0f);     // equal as numbers, yet a change
        s->setString("a", "now text");  // another kind under the same key
        s->deleteKey("b");
        // Deleting an unknown key must not make the frame fail.
        s->deleteKey("never-there");
        ASSERT_TRUE(s->commitFrame());
    }
    {
        auto s = reopen(dir);
        EXPECT_EQ(s->getString("a"), "now text");
        // The int is replaced and not hidden beneath the string: a key holds one value of one
        // kind.
        EXPECT_EQ(s->getInt("a", -1), -1);
        EXPECT_FALSE(s->hasKey("b"));
        EXPECT_EQ(s->getInt("c"), 3);
        // Only the sign bit can tell here, as -0.0f == 0.0f.
        EXPECT_TRUE(std::signbit(s->getFloat("zero")));
        // Everything goes, then one key is written in the same frame: only that key is left.
        s->deleteAll();
        s->setFloat("d", 4.0f);
        // The deletion shows in memory at once, before the commit.
        EXPECT_FALSE(s->hasKey("c"));
        ASSERT_TRUE(s->commitFrame());
    }
    auto s = reopen(dir);
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_FALSE(s->hasKey("c"));
    EXPECT_EQ(s->getFloat("d"), 4.0f);
}

TEST_F(PreferenceStoreTest, WritesReachTheFileAtCommitAndAtClose) {
    // Counts through a connection of its own, which sees what the store has committed and not what
    // still waits in its memory.
    auto rowsOnDisk = [&] {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT count(*) FROM prefs").getInt();
    };
    PreferenceStore s;
    ASSERT_TRUE(s.open(dir.string()));
    EXPECT_EQ(s.filePath(), file.string());
    s.setInt("frame", 1);
    s.setInt("frame2", 2);
    // Zero rows and no exception: open() has already made the table, while the values wait for the
    // commit.
    EXPECT_EQ(rowsOnDisk(), 0);
    ASSERT_TRUE(s.commitFrame());
    EXPECT_EQ(rowsOnDisk(), 2);
    s.setInt("quit", 3);
    s.close();  // quitting without a last frame still saves
    EXPECT_EQ(rowsOnDisk(), 3);
    // close() also drops the values from memory.
    EXPECT_FALSE(s.hasKey("frame"));
}

TEST_F(PreferenceStoreTest, CommittedFrameSurvivesSigkill) {
    const auto records = recordSet(11);
    // The pipe carries one byte when the commit is done, so the parent knows when to kill; a sleep
    // could only guess.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipeFds[0]);
        PreferenceStore s;
        // The child is a copy of the whole test program, so it leaves by _exit(), which runs no
        // exit handlers and keeps it from going on to other tests. Each failing step has its own
        // code, which the parent prints.
        if (!s.open(dir.string())) _exit(2);
        for (const auto& [key, value] : records) s.setString(key, value);
        s.setInt("TEST__Level", 12);
        s.setFloat("TEST__Volume", 0.25f);
        if (!s.commitFrame()) _exit(3);
        char ok = 'k';
        if (write(pipeFds[1], &ok, 1) != 1) _exit(4);
        // The store is still open here and SIGKILL runs no destructor, so what the parent finds
        // later was put there by commitFrame() alone.
        pause();  // the parent kills us here, in the middle of a run
        _exit(5);
    }
    // While the parent held a write end, read() would wait for ever if the child died early; now
    // it returns 0.
    close(pipeFds[1]);
    char got = 0;
    ssize_t n = read(pipeFds[0], &got, 1);
    // This is also sent if the child has already exited. Its pid stays reserved until waitpid(),
    // so the signal can't hit another process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    ASSERT_EQ(n, 1) << "child exited with " << WEXITSTATUS(status);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto s = reopen(dir);
    for (const auto& [key, value] : records) EXPECT_EQ(s->getString(key), value) << key;
    EXPECT_EQ(s->getInt("TEST__Level"), 12);
    EXPECT_EQ(s->getFloat("TEST__Volume"), 0.25f);
}

// A data folder the store can't write to: missing, or a plain file in its place.
TEST_F(PreferenceStoreTest, UnwritableFolderRunsInMemoryAndLaterWritesEverything) {
    struct Case {
        const char* name;
        bool fileInTheWay;
    };
    for (const Case& c : {Case{"missing", false}, Case{"file in the way", true}}) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        fs::path target = dir / c.name;
        if (c.fileInTheWay) std::ofstream(target) << "not a folder";

        PreferenceStore s;
        s.setRetryInterval(std::chrono::milliseconds(0));
        EXPECT_FALSE(s.open(target.string()));
        EXPECT_FALSE(s.persistent());
        s.setInt("first", 1);
        EXPECT_FALSE(s.commitFrame());
        s.setString("second", "two");
        EXPECT_FALSE(s.commitFrame());
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(s.getInt("first"), 1);  // the game plays on from memory
        // The open, two commits and the flush all failed, yet there is a single error line.
        EXPECT_EQ(countErrors(logLines), 1);

        // Removing a path that doesn't exist is no error, so this line serves both cases.
        fs::remove(target);
        fs::create_directory(target);
        s.setInt("third", 3);
        // One commit brings all three keys to the file, because the failed ones kept their values.
        EXPECT_TRUE(s.commitFrame());
        EXPECT_TRUE(s.persistent());
        s.close();

        auto again = reopen(target);
        EXPECT_EQ(again->getInt("first"), 1);
        EXPECT_EQ(again->getString("second"), "two");
        EXPECT_EQ(again->getInt("third"), 3);
        EXPECT_EQ(countErrors(logLines), 1);
    }
}

TEST_F(PreferenceStoreTest, LockedByAnotherInstanceFailsFastAndRetries) {
    auto s = reopen(dir);
    s->setInt("before", 1);
    ASSERT_TRUE(s->commitFrame());
    {
        SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
        // IMMEDIATE takes the write lock now and not at the first write, so the store's commits
        // find the file locked from here on.
        SQLite::Transaction hold(other, SQLite::TransactionBehavior::IMMEDIATE);
        s->setInt("during", 2);
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(s->commitFrame());
        EXPECT_FALSE(s->commitFrame());
        // A hang guard, not a benchmark: a long busy wait would freeze the game.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(countErrors(logLines), 1);
        // The other instance wipes the file; once we get through, our memory is written whole.
        other.exec("DELETE FROM prefs");
        hold.commit();
    }
    s->setInt("after", 3);
    EXPECT_TRUE(s->commitFrame());
    s.reset();
    auto again = reopen(dir);
    // The other connection had deleted this row, so its return shows that the whole memory was
    // written and not only the changes still waiting.
    EXPECT_EQ(again->getInt("before"), 1);
    EXPECT_EQ(again->getInt("during"), 2);
    EXPECT_EQ(again->getInt("after"), 3);
}

// Another instance holds the file exclusively while we start, so its contents can't be read yet.
// Nothing written meanwhile may reach it: once it can be read, its values replace what was played
// without them, and the store says so (loadedLate) for the game to load again.
TEST_F(PreferenceStoreTest, FileUnreadableAtStartIsNeverWrittenOverAndWinsOnceRead) {
    {
        auto s = reopen(dir);
        s->setInt("kept", 1);
        s->setInt("deleted", 1);
        ASSERT_TRUE(s->commitFrame());
    }
    auto other = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE);
    other->exec("PRAGMA locking_mode=EXCLUSIVE");
    other->exec("BEGIN EXCLUSIVE");
    other->exec("UPDATE prefs SET value = 5 WHERE key = 'kept'");
    other->exec("COMMIT");  // exclusive mode keeps the lock after the commit

    auto s = reopen(dir);
    EXPECT_FALSE(s->persistent());
    EXPECT_FALSE(s->hasKey("kept"));
    // An overwrite, a deletion and a new key, all made without knowing the file; below, the file
    // must win over each of them.
    s->setInt("kept", 2);
    s->deleteKey("deleted");
    s->setInt("new", 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->commitFrame());
    EXPECT_FALSE(s->loadedLate());
    EXPECT_EQ(countErrors(logLines), 1);  // said once, not at every retry
    // Closing the connection is what gives up the exclusive lock.
    other.reset();

    // The first commit that gets through reads the file instead of writing to it: "kept" becomes 5
    // and not 2, "deleted" is back, and "new" is gone.
    EXPECT_TRUE(s->commitFrame());
    EXPECT_TRUE(s->loadedLate());
    EXPECT_EQ(s->getInt("kept"), 5);
    EXPECT_EQ(s->getInt("deleted"), 1);
    EXPECT_FALSE(s->hasKey("new"));
    s->acknowledgeLateLoad();
    s->setInt("after", 4);  // writes after the load reach the file as usual
    s.reset();
    auto again = reopen(dir);
    EXPECT_EQ(again->getInt("kept"), 5);
    EXPECT_EQ(again->getInt("deleted"), 1);
    EXPECT_FALSE(again->hasKey("new"));
    EXPECT_EQ(again->getInt("after"), 4);
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir), fs::directory_iterator(), [](const auto& e) {
        return e.path().filename().string().find(".unread-") != std::string::npos;
    }));
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndTheGameStartsEmpty) {
    auto garbage = [](const fs::path& f) {
        std::ofstream(f, std::ios::binary) << "this is no database at all";
    };
    auto brokenPages = [&](const fs::path& f) {
        {
            // No commitFrame() is needed, since the store saves when it ends.
            auto s = reopen(dir);
            for (const auto& [key, value] : recordSet(3)) s->setString(key, value);
        }
        fs::remove(fs::path(f.string() + "-wal"));  // the close above checkpointed it
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        // The junk covers bytes 4104 to 7103, inside the second page of 4096. The first page with
        // the file header stays whole, so the file still looks like a database until its contents
        // are read.
        io.seekp(4096 + 8);
        std::string junk(3000, '\x5a');
        io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    };
    // A sound SQLite file whose table has other columns. SQLite finds nothing wrong with it, but
    // the store can't use it and must treat it as damaged.
    auto foreignTable = [](const fs::path& f) {
        SQLite::Database db(f.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE prefs (name TEXT, data BLOB)");
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    for (const Case& c :
         {Case{"garbage", garbage}, Case{"broken pages", brokenPages}, Case{"foreign table", foreignTable}}) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, or the file moved aside by the case before would
        // be counted too.
        fs::remove_all(dir);
        fs::create_directory(dir);
        logLines.clear();
        c.damage(file);
        // Read before the store opens and moves the file, to compare it byte by byte afterwards.
        std::ifstream in(file, std::ios::binary);
        std::string original((std::istreambuf_iterator<char>(in)), {});

        auto s = reopen(dir);
        EXPECT_TRUE(s->persistent());
        EXPECT_FALSE(s->hasKey("TEST__Record0"));
        ASSERT_EQ(countErrors(logLines), 1);
        EXPECT_NE(logLines[0].find("damaged"), std::string::npos) << logLines[0];

        std::vector<fs::path> aside;
        // Companion files of SQLite may carry the same prefix, so only the main file is collected.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("store.sqlite3.corrupt-") &&
                !e.path().filename().string().ends_with("-wal") &&
                !e.path().filename().string().ends_with("-shm"))
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(aside[0], std::ios::binary);
        // A plain truth check, since EXPECT_EQ would print kilobytes of raw bytes on a mismatch.
        EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(kept)), {}) == original)
            << "moved file changed";

        s->setInt("fresh", 1);
        EXPECT_TRUE(s->commitFrame());
        s.reset();
        EXPECT_EQ(reopen(dir)->getInt("fresh"), 1);
    }
}

// A damaged file gives back every value that still reads and passes its own check; the rest are
// lost, and a value that reads but fails its check is kept as evidence.
TEST_F(PreferenceStoreTest, DamagedFileGivesBackEveryValueThatPassesItsCheck) {
    std::map<std::string, std::string> originals;
    for (const auto& [key, value] : recordSet(5)) originals[key] = value;
    originals["TEST__Forged"] = "looks fine but fails its check";
    // The check is shared by all stores and this one refers to a local of the test, so the
    // previous one is kept here and put back as soon as the reopened store has read the file.
    const PreferenceStore::ValueCheck before =
        PreferenceStore::setValueCheck([&](const std::string& key, const std::string& text) {
            return key != "TEST__Forged" && originals[key] == text;
        });
    {
        auto s = reopen(dir);
        for (const auto& [key, value] : originals) s->setString(key, value);
        s->setInt("count", 7);
    }
    // A leftover log could supply sound copies of the page about to be spoiled, and there would be
    // no damage to find.
    fs::remove(fs::path(file.string() + "-wal"));
    // The last page is a leaf of the table: the rows on it are lost, those on the others are not.
    const auto size = static_cast<std::streamoff>(fs::file_size(file));
    {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(size - 4096);
        std::string junk(4096, '\x5a');
        io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }

    auto s = reopen(dir);
    PreferenceStore::setValueCheck(before);
    ASSERT_TRUE(s->salvage().happened);
    EXPECT_FALSE(s->hasKey("TEST__Forged"));
    std::string some;
    int back = 0;
    for (const auto& [key, value] : originals) {
        if (!s->hasKey(key)) continue;
        EXPECT_EQ(s->getString(key), value) << key;
        some = key;
        ++back;
    }
    EXPECT_GE(back, 5) << "one damaged page cost more than the rows on it";
    // There are ten entries, nine records and the forged one, so fewer than nine must come back.
    // If all nine did, the junk would have missed the records and the test would prove nothing.
    EXPECT_LT(back, static_cast<int>(originals.size()) - 1);
    // hasKey() adds 0 or 1, as "count" may itself have been on the spoiled page.
    EXPECT_EQ(s->salvage().recovered, back + s->hasKey("count"));
    // Records are missing as well, yet the count is 1: it covers the value that was read and
    // refused, not the rows that went with the page.
    EXPECT_EQ(s->salvage().lost, 1);
    bool forgedKept = false;
    for (const auto& e : fs::directory_iterator(dir / PreferenceStore::kKeptDir))
        forgedKept = forgedKept || e.path().filename().string().starts_with("TEST__Forged.");
    EXPECT_TRUE(forgedKept);
    // What came back is written to the new file at once.
    s.reset();
    EXPECT_EQ(reopen(dir)->getString(some), originals[some]);
}

// The log is folded into the file every few seconds of saves, so a damaged one can take back only
// those; and when it does, the log says so.
TEST_F(PreferenceStoreTest, ADamagedLogCostsAFewSecondsOfSavesAndIsTold) {
    auto s = reopen(dir);
    for (int i = 0; i < 300; ++i) {
        // 6000 bytes need at least two pages, so 300 commits would put 600 frames or more in the
        // log if it were never folded into the file.
        s->setString("TEST__Record", base64Text(6000, static_cast<unsigned>(i)));
        s->setInt("count", i);
        ASSERT_TRUE(s->commitFrame());
    }
    const fs::path wal = file.string() + "-wal";
    // A frame in the log is a page of 4096 bytes with a header of 24, so the bound is 100 frames,
    // or 412000 bytes.
    EXPECT_LT(fs::file_size(wal), 100u * (4096 + 24)) << "the log grows past its checkpoints";
    // What a crash leaves: the file and its log, copied while the store is open.
    const fs::path copy = dir / "copy";
    fs::create_directory(copy);
    // The "-shm" file isn't copied, because SQLite rebuilds that index from the log when the copy
    // is opened.
    fs::copy_file(file, copy / PreferenceStore::kFileName);
    fs::copy_file(wal, copy / (std::string(PreferenceStore::kFileName) + "-wal"));
    {
        std::fstream io(copy / (std::string(PreferenceStore::kFileName) + "-wal"),
                        std::ios::in | std::ios::out | std::ios::binary);
        // The log starts with a header of 32 bytes and the first frame with one of 24, so this is
        // byte 156. Each frame's checksum builds on the one before, so a fault in the first makes
        // SQLite disregard all that follow.
        io.seekp(32 + 24 + 100);  // inside the first frame's page
        io.put('\x7f');
    }
    logLines.clear();
    auto t = reopen(copy);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
        return l.find("the log beside") != std::string::npos && l.find("is damaged") != std::string::npos;
    }));
    // The last commit wrote 299, so up to 99 saves may go.
    EXPECT_GE(t->getInt("count", -1), 200) << "more than the last few seconds of saves went";
}

// Rows a store can't take as values (another kind, a blob) are kept before the game replaces them.
TEST_F(PreferenceStoreTest, AnUnreadableRowIsKeptBeforeAnythingReplacesIt) {
    { reopen(dir)->setInt("other", 1); }
    {
        // The rows go in through SQLite itself, into the table that the store above has made,
        // because the store's own setters couldn't write them.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO prefs (key, kind, value) VALUES ('TEST__A', 0, 'QkFSU01BUktFUjEyMw==')");
        db.exec("INSERT INTO prefs (key, kind, value) VALUES ('TEST__B', 2, X'00ff')");
        db.exec("INSERT INTO prefs (key, kind, value) VALUES ('TEST__C', 9, 'x')");
    }
    logLines.clear();
    auto s = reopen(dir);
    EXPECT_EQ(s->getInt("other"), 1);
    // The blob's length is given because its first byte is zero and would otherwise end the
    // string.
    const std::map<std::string, std::string> raw = {
        {"TEST__A", "QkFSU01BUktFUjEyMw=="}, {"TEST__B", std::string("\x00\xff", 2)}, {"TEST__C", "x"}};
    for (const auto& entry : raw) {
        const std::string& key = entry.first;
        const std::string& text = entry.second;
        EXPECT_FALSE(s->hasKey(key));
        auto said = std::find_if(logLines.begin(), logLines.end(), [&, &key = key](const std::string& l) {
            return l.find("unreadable value of " + key + " in ") != std::string::npos;
        });
        ASSERT_NE(said, logLines.end()) << key;
        // The path follows " in " in the log line. The search starts at the key, so an earlier "
        // in " can't match, and the 4 skips those four characters.
        const std::string path = said->substr(said->find(" in ", said->find(key)) + 4);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), text) << key;
    }
}

// A full disk, made real with a file-size limit in a child process.
TEST_F(PreferenceStoreTest, FullDiskKeepsValuesUntilThereIsRoomAgain) {
    // The limit applies to a whole process, so it is set in a child and can't disturb the files of
    // the test program.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
        PreferenceStore s;
        s.setRetryInterval(std::chrono::milliseconds(0));
        if (!s.open(dir.string())) _exit(2);
        s.setInt("small", 1);
        if (!s.commitFrame()) _exit(3);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        rlimit tight = lim;
        // 64 KiB can't hold the value of 256 KiB, so the commit has to fail. Only the soft limit
        // is lowered, which lets the process raise it again without privileges.
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        s.setString("big", base64Text(256 * 1024, 1));
        if (s.commitFrame()) _exit(4);
        // The failed commit must leave the value readable in memory.
        if (s.getString("big").size() != 256 * 1024) _exit(5);
        setrlimit(RLIMIT_FSIZE, &lim);
        // The value isn't set again: the store still holds it from the failed frame and writes it
        // now.
        if (!s.commitFrame()) _exit(6);
        // Closed by hand, as _exit() runs no destructors.
        s.close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // False if a signal ended the child, as SIGXFSZ would do if it weren't ignored.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto s = reopen(dir);
    EXPECT_EQ(s->getInt("small"), 1);
    EXPECT_EQ(s->getString("big").size(), 256u * 1024);
}

}  // namespace
