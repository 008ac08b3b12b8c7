/*
 * Runs the `sim` command of the game as a child process and checks what comes back: exit code,
 * printed text, and the CSV and SVG files it writes. The process tests share a fixture that gives
 * each a scratch folder, with one subfolder passed as --out and another as --data-dir. CSV files
 * are read back header first, then row by row through split. The last test starts no process and
 * feeds hand-made samples to the report functions.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/Report.hpp"
#include "support/RunGame.hpp"

namespace fs = std::filesystem;

namespace {
class SimCommandTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps two runs of the test binary apart and the test name keeps the tests
        // of one run apart, so tests running in parallel do not wipe each other's files.
        dir = fs::temp_directory_path() / ("snoutville-sim-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that crashed is cleared first; an old
        // sim.csv in it would upset the existence checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string arg(const char* name) { return (dir / name).string(); }
};

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    // An empty cell in the middle is kept, but nothing follows a trailing comma: "a,,b" gives
    // three cells, "a,b," gives two and an empty line none.
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    return cells;
}
}  // namespace

TEST_F(SimCommandTest, AFewMinutesOfCasualPlayLevelUpAndWriteTheCurves) {
    // 0.05 hours is 180 seconds, the time the last row must carry.
    GameRun r = runGame("sim --hours 0.05 --strategy casual --seed 3 --quiet --out " + arg("out") +
                        " --data-dir " + arg("player"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("level  5:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 20:"), std::string::npos) << r.output;

    std::ifstream csv(dir / "out" / "sim.csv");
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "time,player_level,map_level,gold,income,purchases,restarts,upgrades");
    // Starting below zero lets a first row at time 0 pass the order check.
    double lastTime = -1;
    int lastLevel = 0, rows = 0;
    while (std::getline(csv, line)) {
        auto cells = split(line);
        // Fatal, because the cells are read by index just below.
        ASSERT_EQ(cells.size(), 8u) << line;
        double t = std::stod(cells[0]);
        int level = std::stoi(cells[1]);
        EXPECT_GE(t, lastTime) << line;
        EXPECT_GE(level, lastLevel) << line;
        EXPECT_GE(std::stod(cells[3]), 0) << line;
        lastTime = t;
        lastLevel = level;
        ++rows;
    }
    EXPECT_GE(rows, 10);
    EXPECT_NEAR(lastTime, 180, 1);
    EXPECT_GE(lastLevel, 2);

    std::ifstream svg(dir / "out" / "sim.svg");
    std::string head;
    std::getline(svg, head);
    // With a start position of 0, rfind matches at the very beginning or not at all, which makes
    // it a prefix test.
    EXPECT_EQ(head.rfind("<svg", 0), 0u) << head;
    // The bot plays on a folder of its own: the player's folder gets no saved game.
    EXPECT_FALSE(fs::exists(dir / "player" / "store.sqlite3"));
}

TEST_F(SimCommandTest, SessionsPlayDaysWithNightsAwayAndCountGoldBySource) {
    GameRun r = runGame("sim --strategy sessions --days 2 --seed 2 --quiet --out " + arg("out") +
                        " --data-dir " + arg("player"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("gold by source: play "), std::string::npos) << r.output;

    std::ifstream csv(dir / "out" / "days.csv");
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "day,player_level,income,upgrades,restarts,play_seconds,away_minutes");
    std::vector<std::vector<std::string>> rows;
    while (std::getline(csv, line)) rows.push_back(split(line));
    ASSERT_EQ(rows.size(), 2u);
    // Three five-minute sessions a day; the first day has no night before it, the second does.
    EXPECT_NEAR(std::stod(rows[0][5]), 900, 1);
    // Twice the first day's 900: play_seconds is a running total, not the day's own share.
    EXPECT_NEAR(std::stod(rows[1][5]), 1800, 1);
    EXPECT_EQ(std::stod(rows[0][6]), 0);
    EXPECT_GT(std::stod(rows[1][6]), 0);
    EXPECT_GE(std::stoi(rows[1][1]), std::stoi(rows[0][1]));
}

TEST_F(SimCommandTest, BadArgumentsAreRefusedWithAClearMessage) {
    struct Case {
        std::string args;
        std::string message;
    };
    const std::vector<Case> cases{
        {"--strategy lazy", "unknown strategy 'lazy' (use idle, casual, greedy, sessions)"},
        {"--strategy sessions --days 0", "--days"},
        {"--hours abc", "--hours"},
        {"--hours 0", "--hours"},
        {"--seed -x", "--seed"},
    };
    for (const Case& c : cases) {
        GameRun r = runGame("sim " + c.args + " --out " + arg("out") + " --data-dir " + arg("player"));
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        // The cases share one output folder, so a file written by one case would fail the later
        // ones too.
        EXPECT_FALSE(fs::exists(dir / "out" / "sim.csv")) << c.args;
    }
}

TEST(SimReportTest, TimeToALevelIsTheFirstSampleAtOrAboveIt) {
    std::vector<sim::Sample> samples{{0, 1}, {10, 4}, {20, 6}, {30, 6}, {40, 11}};
    EXPECT_EQ(sim::timeToLevel(samples, 1), 0);
    // No sample sits at level 5: the level jumps from 4 at 10 to 6 at 20, so the answer is 20.
    EXPECT_EQ(sim::timeToLevel(samples, 5), 20);
    EXPECT_EQ(sim::timeToLevel(samples, 10), 40);
    EXPECT_FALSE(sim::timeToLevel(samples, 12));
    // A second run counts from its own first sample.
    std::vector<sim::Sample> runs{
        {0, 1}, {10, 20}, {20, 32}, {30, 1, 0, 0, 0, 0, 1}, {45, 20, 0, 0, 0, 0, 1}};
    EXPECT_EQ(sim::timeToLevelInRun(runs, 0, 20), 10);
    // Run 1 starts at 30 and reaches level 20 at 45, which makes 15. The last field of a sample
    // tells the runs apart.
    EXPECT_EQ(sim::timeToLevelInRun(runs, 1, 20), 15);
    EXPECT_FALSE(sim::timeToLevelInRun(runs, 2, 20));
    // 59.6 rounds to 60 and carries into the minutes instead of printing 60 seconds.
    EXPECT_EQ(sim::formatDuration(59.6), "1m 00s");
    EXPECT_EQ(sim::formatDuration(3725), "1h 02m 05s");
}
