/*
 * Runs the bench command as a separate process and checks both its JSON report and what it leaves
 * on disk. A short headless run first creates a save, then the bench runs against that save with
 * TMPDIR pointing to an empty folder. Afterwards the save must be the same byte for byte and the
 * folder empty again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.hpp"

namespace fs = std::filesystem;

namespace {
// Returns the raw bytes. A file that can't be opened reads as empty text, so the test asserts that
// the save exists before it takes the copy to compare with.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// The quick budget only proves the path: every figure is there and is a number, the player's
// save is left as it was and the bench's own folders are gone afterwards.
TEST(BenchCommandTest, JsonCarriesEveryFigureAndLeavesThePlayersSaveAlone) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("snoutville-benchcmd-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::path player = root / "player";
    fs::path tmp = root / "tmp";
    fs::create_directories(tmp);
    ASSERT_EQ(runGame("--headless --frames 2 --data-dir " + player.string()).exitCode, 0);
    const fs::path store = player / "store.sqlite3";
    ASSERT_TRUE(fs::exists(store));
    const std::string saved = readFile(store);

    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the text that getenv points to.
    std::string keep = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    GameRun r = runGame("bench --json --quick --data-dir " + player.string());
    // TMPDIR is put back before the exit code is asserted, so a failed bench doesn't leave it
    // changed for later tests in this process.
    if (oldTmp)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Other output may come before the report, so the JSON is taken from the last line that starts
    // with a brace, or from the very start if no line break precedes it.
    size_t open = r.output.rfind("\n{");
    std::string line = r.output.substr(open == std::string::npos ? 0 : open + 1);
    // With exceptions turned off, bad JSON gives a discarded value, and the next assert can print
    // the output.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.output;
    for (const char* key :
         {"update_us", "render_ms", "save_ms", "start_ms", "peak_rss_mb", "realtime_factor"}) {
        ASSERT_TRUE(j.contains(key) && j[key].is_number()) << key << " in " << line;
        EXPECT_GT(j[key].get<double>(), 0) << key;
    }
    ASSERT_TRUE(j.contains("allocs_per_idle_frame"));
    // The sanitizer owns operator new (GCC and clang say so differently).
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
    // The key is there either way: null means the allocations couldn't be counted, while a number,
    // 0 included, is a real count.
    if (sanitized)
        EXPECT_TRUE(j["allocs_per_idle_frame"].is_null()) << line;
    else
        EXPECT_TRUE(j["allocs_per_idle_frame"].is_number()) << line;
    EXPECT_GT(j["items"].get<int>(), 0);
    ASSERT_EQ(j["by_scale"].size(), 3u);
    EXPECT_LT(j["by_scale"][0]["items"].get<int>(), j["by_scale"][2]["items"].get<int>());

    EXPECT_EQ(readFile(store), saved);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the bench left its folders behind";
    fs::remove_all(root);
}
