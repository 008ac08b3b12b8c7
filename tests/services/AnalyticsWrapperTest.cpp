/*
 * Sends events through each form of the analytics wrapper and reads them back from analytics.jsonl
 * in a test folder, one JSON object per line. The same calls are checked in the captured log,
 * where each event adds one info line. The clock is fixed before the sink is opened, which makes
 * the time stamp in the file predictable.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "../platform/SdkTestDir.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/time/Clock.hpp"
#include "services/AnalyticsWrapper.hpp"

using nlohmann::json;
using Tumblepaw::AnalyticsWrapper;

namespace {
// The sink is shut down in TearDown while dir, a member destroyed later, still exists.
class AnalyticsWrapperTest : public ::testing::Test {
protected:
    SdkTestDir dir;
    std::vector<std::string> log;
    void SetUp() override {
        engine::Clock::reset();
        engine::Clock::setFixed(localDate(2026, 12, 23, 12));
        engine::Analytics::init(dir.path());
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        engine::Analytics::shutdown();
        engine::log::captureInto(nullptr);
        engine::Clock::reset();
    }
};
}  // namespace

TEST_F(AnalyticsWrapperTest, EveryFormSendsOneEventThenOneLogLine) {
    struct Case {
        const char* form;
        std::function<void()> send;
        const char* event;
        const char* params;
        const char* logged;
    };
    // With two texts the second serves as both key and value. The select-content forms send the
    // event name select_content, but log the content type, and their value is 0 when none is
    // given. The float case uses 0.25, which binary holds exactly.
    const std::vector<Case> cases = {
        {"plain", [] { AnalyticsWrapper::sendEvent("TUTORIAL_START"); }, "TUTORIAL_START", "{}",
         "TUTORIAL_START"},
        {"named text", [] { AnalyticsWrapper::sendEvent("OPEN", "shop"); }, "OPEN", R"({"shop":"shop"})",
         "OPEN"},
        {"integer", [] { AnalyticsWrapper::sendEvent("LEVEL_UP_TO_7", "minites", 42); }, "LEVEL_UP_TO_7",
         R"({"minites":42})", "LEVEL_UP_TO_7"},
        {"float", [] { AnalyticsWrapper::sendEvent("SPEED", "rate", 0.25f); }, "SPEED", R"({"rate":0.25})",
         "SPEED"},
        {"text", [] { AnalyticsWrapper::sendEvent("LANG", "code", std::string_view("ja")); }, "LANG",
         R"({"code":"ja"})", "LANG"},
        {"select content", [] { AnalyticsWrapper::sendSelectContent("START_APP", "LV:12 Re:3"); },
         "select_content", R"({"content_type":"START_APP","item_id":"LV:12 Re:3","value":0})", "START_APP"},
        {"select content with value", [] { AnalyticsWrapper::sendSelectContent("SHOP_BUY", "4", 3); },
         "select_content", R"({"content_type":"SHOP_BUY","item_id":"4","value":3})", "SHOP_BUY"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].form);
        // Only the log is cleared. The file keeps growing, so case i expects i + 1 lines and reads
        // the last one.
        log.clear();
        cases[i].send();
        auto lines = dir.lines("analytics.jsonl");
        ASSERT_EQ(lines.size(), i + 1);
        json line = json::parse(lines.back());
        EXPECT_EQ(line["time"], "2026-12-23T12:00:00");
        EXPECT_EQ(line["event"], cases[i].event);
        // Both sides are parsed, so spacing and key order make no difference.
        EXPECT_EQ(line["params"], json::parse(cases[i].params));
        EXPECT_EQ(log, std::vector<std::string>{std::string("info: ANALYTICS_EVENT: ") + cases[i].logged});
    }
}

TEST_F(AnalyticsWrapperTest, IntegersTravelAsIntegersAndFloatsAsDoubles) {
    // The lowest 32-bit value would show a lost sign or a detour through a float.
    AnalyticsWrapper::sendEvent("FIRST_BUY", "PLAYER_LEVEL", INT32_MIN);
    // Widened to double, 0.1f is about 0.10000000149, so a rounded 0.1 in the file would fail the
    // comparison.
    AnalyticsWrapper::sendEvent("F", "x", 0.1f);
    auto lines = dir.lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    json first = json::parse(lines[0])["params"]["PLAYER_LEVEL"];
    EXPECT_TRUE(first.is_number_integer());
    EXPECT_EQ(first.get<int64_t>(), INT32_MIN);
    // The float's own value widened, not the decimal 0.1.
    EXPECT_EQ(json::parse(lines[1])["params"]["x"].get<double>(), static_cast<double>(0.1f));
}

TEST_F(AnalyticsWrapperTest, AnUnwritableSinkStillLogsEveryEvent) {
    // Points the sink at a path that cannot be written. Two events give three lines: one error,
    // not repeated for the second event, and then both event lines.
    engine::Analytics::init(dir.underAFile());
    AnalyticsWrapper::sendEvent("A");
    AnalyticsWrapper::sendEvent("B");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("error: can't write analytics", 0), 0u);
    EXPECT_EQ(log[1], "info: ANALYTICS_EVENT: A");
    EXPECT_EQ(log[2], "info: ANALYTICS_EVENT: B");
}
