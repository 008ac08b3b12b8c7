#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "SdkTestDir.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/time/Clock.hpp"

using namespace engine;
using nlohmann::json;

namespace {

class SdkShareTest : public ::testing::Test {
protected:
    SdkTestDir dir;
    std::vector<std::string> log;
    void SetUp() override {
        ShareSheet::clearHistory();
        Clock::reset();
        Clock::setFixed(localDate(2026, 12, 23, 9, 30, 5));
        log::captureInto(&log);
    }
    void TearDown() override {
        log::captureInto(nullptr);
        Clock::reset();
        ShareSheet::clearHistory();
    }
};
}  // namespace

TEST_F(SdkShareTest, EachShareIsAJsonLineInTheDataFolderAndALogLine) {
    Engine engine(bareEngine(dir.path()));
    ShareSheet::open("I'm playing!\n[App]X", "", "");
    ShareSheet::open("New Friend!", "", dir.path() + "/screenShotNormal.png");

    auto lines = dir.lines("shares.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0]),
              json::parse(R"({"time":"2026-12-23T09:30:05","text":"I'm playing!\n[App]X",
                                                     "link":"","image":""})"));
    EXPECT_EQ(json::parse(lines[1])["image"], dir.path() + "/screenShotNormal.png");
    ASSERT_EQ(ShareSheet::history().size(), 2u);
    EXPECT_EQ(ShareSheet::history()[0].text, "I'm playing!\n[App]X");
    // One log line per share, the text kept on it.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(R"(SHARE: "I'm playing!\n[App]X")"), std::string::npos);
}

TEST_F(SdkShareTest, WithoutAWritableDataFolderTheShareIsStillRecorded) {
    {
        ShareSheet::open("no engine", "");
        Engine engine(bareEngine(dir.underAFile()));
        ShareSheet::open("unwritable", "");
    }
    EXPECT_EQ(ShareSheet::history().size(), 2u);
    EXPECT_NE(log.back().find("can't record the share"), std::string::npos);
}
