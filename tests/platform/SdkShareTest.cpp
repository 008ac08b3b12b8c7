/*
 * Opens shares and checks the places they show up: the history, the captured log, shares.jsonl in
 * the data folder and the SDL clipboard. History, clock and log capture outlive a single test, so
 * the fixture resets them before and after each one. The data folder reaches the share code
 * through an Engine, which is why the file test builds one before sharing.
 */
#include <SDL.h>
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
        // A fixed clock lets the first test compare the whole JSON record, time field included.
        Clock::setFixed(localDate(2026, 12, 23, 9, 30, 5));
        log::captureInto(&log);
    }
    void TearDown() override {
        // The capture was given a pointer to this fixture's vector, so it is detached before the
        // vector goes away.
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
    std::vector<std::string> shares;
    for (const auto& l : log)
        if (l.find("SHARE: ") != std::string::npos) shares.push_back(l);
    ASSERT_EQ(shares.size(), 2u);
    // In the raw string \n is a backslash and an n, so the newline has to be escaped in the log.
    EXPECT_NE(shares[0].find(R"(SHARE: "I'm playing!\n[App]X")"), std::string::npos);
}

TEST_F(SdkShareTest, TheTextGoesToTheClipboardWhereThereIsOne) {
    // Without video there is no clipboard: the share still happens, and that is said once.
    ShareSheet::open("first", "");
    ShareSheet::open("second", "");
    EXPECT_EQ(ShareSheet::history().size(), 2u);
    int noClipboard = 0;
    for (const auto& l : log) noClipboard += l.find("no clipboard here") != std::string::npos;
    // Zero also passes, because an earlier test in the same process may have used up the single
    // message.
    EXPECT_LE(noClipboard, 1);
    EXPECT_NE(log.back().find("clipboard=no"), std::string::npos);

    // The hint only counts if it is set before the video subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    ShareSheet::open("I'm playing! 🐶", "");
    char* pasted = SDL_GetClipboardText();
    EXPECT_STREQ(pasted, "I'm playing! 🐶");
    SDL_free(pasted);
    EXPECT_NE(log.back().find("clipboard=yes"), std::string::npos);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdkShareTest, WithoutAWritableDataFolderTheShareIsStillRecorded) {
    {
        ShareSheet::open("no engine", "");
        Engine engine(bareEngine(dir.underAFile()));
        ShareSheet::open("unwritable", "");
    }
    // Both count: the share opened before any engine existed and the one whose file could not be
    // written.
    EXPECT_EQ(ShareSheet::history().size(), 2u);
    EXPECT_NE(log.back().find("can't record the share"), std::string::npos);
}
