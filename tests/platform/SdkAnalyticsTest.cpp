/*
 * Checks that analytics events are appended to analytics.jsonl as one JSON object per line, and
 * that dates are printed in ISO form. Each test starts Analytics on a temporary folder, logs
 * events and reads the lines back. The clock is fixed so that the written time is known exactly,
 * and captured log lines show how write failures are reported.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "SdkTestDir.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/time/Clock.hpp"

using namespace engine;
using nlohmann::json;

namespace {
class SdkAnalyticsTest : public ::testing::Test {
protected:
    SdkTestDir dir;
    std::vector<std::string> log;
    void SetUp() override {
        Clock::reset();
        Clock::setFixed(localDate(2026, 12, 23, 9, 30, 5));
        log::captureInto(&log);
    }
    void TearDown() override {
        // Shut down while the capture is still on, so that anything logged on the way out stays
        // inside this test.
        Analytics::shutdown();
        log::captureInto(nullptr);
        Clock::reset();
    }
    int errors() const {
        int n = 0;
        // rfind with position 0 matches only at the start of the line, and the resulting bool adds
        // 0 or 1.
        for (const auto& l : log) n += l.rfind("error: ", 0) == 0;
        return n;
    }
};
}  // namespace

TEST_F(SdkAnalyticsTest, EachEventIsOneJsonLineWithTimeNameAndTypedParams) {
    Analytics::init(dir.path());
    Analytics::logEvent("TUTORIAL_START");
    Analytics::logEvent("FIRST_BUY",
                        {{"PLAYER_LEVEL", int64_t{7}}, {"ratio", 0.5}, {"who", std::string("Pip \"2\"")}});

    auto lines = dir.lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Both sides are parsed first, so key order and spacing don't matter. An event without
    // parameters still carries an empty object.
    EXPECT_EQ(json::parse(lines[0]),
              json::parse(R"({"time":"2026-12-23T09:30:05","event":"TUTORIAL_START","params":{}})"));
    json second = json::parse(lines[1]);
    EXPECT_EQ(second["event"], "FIRST_BUY");
    // Needed beside the next check, because the JSON library treats 7 and 7.0 as equal.
    EXPECT_TRUE(second["params"]["PLAYER_LEVEL"].is_number_integer());
    EXPECT_EQ(second["params"]["PLAYER_LEVEL"], 7);
    EXPECT_EQ(second["params"]["ratio"], 0.5);
    EXPECT_EQ(second["params"]["who"], "Pip \"2\"");
}

TEST_F(SdkAnalyticsTest, EventsOfAnEarlierRunAreKept) {
    Analytics::init(dir.path());
    Analytics::logEvent("A");
    // Starting again on the same folder plays the part of a second run; the file must be appended
    // to, not truncated.
    Analytics::init(dir.path());
    Analytics::logEvent("B");
    auto lines = dir.lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[1])["event"], "B");
}

TEST_F(SdkAnalyticsTest, BrokenUtf8InATextParamIsReplacedNotLost) {
    Analytics::init(dir.path());
    // The byte 0xFF never occurs in valid UTF-8. It must come back as U+FFFD, which is EF BF BD in
    // UTF-8, with the "a" before it intact.
    Analytics::logEvent("E", {{"p", std::string("a\xff")}});
    auto lines = dir.lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["params"]["p"], "a\xEF\xBF\xBD");
}

TEST_F(SdkAnalyticsTest, AFolderThatCantBeWrittenLogsOneErrorAndWritesNothing) {
    Analytics::init(dir.underAFile());
    Analytics::logEvent("A");
    Analytics::logEvent("B");
    // Two events could not be written, but the failure is reported once.
    EXPECT_EQ(errors(), 1);
    EXPECT_NE(log.front().find("analytics.jsonl"), std::string::npos);
}

TEST(SdkIsoTime, CalendarEdges) {
    // Covers the first and last moments a DateTime can hold, and a leap day. The largest tick
    // count must still print as the last second of 9999 instead of rounding up into the next year.
    struct Case {
        DateTime t;
        const char* text;
    } cases[] = {
        {DateTime{0, DateTime::Kind::Local}, "0001-01-01T00:00:00"},
        {localDate(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59"},
        {localDate(2026, 12, 31, 21, 0, 0), "2026-12-31T21:00:00"},
        {DateTime{DateTime::kMaxTicks, DateTime::Kind::Local}, "9999-12-31T23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(toIsoLocal(c.t), c.text);
}
