/*
 * Checks the timed tools, whose window is a start date in the option record measured against the
 * frozen clock. Plain tools only answer whether the window is open. Counted tools also add a free
 * counter to a permanent value while it is open, and set the counter to zero when asked after it
 * has closed. The queries therefore write to the records as well as read them, and the tests check
 * both the answer and what was left behind.
 */
#include <gtest/gtest.h>

#include "RulesFixture.hpp"
#include "rules/ToolLogic.hpp"

using Tumblepaw::ToolLogic;
using Tumblepaw::UserOptionData;

namespace {
class ToolLogicTest : public RulesFixture {};
}  // namespace

TEST_F(ToolLogicTest, PlainWindowsRunForLessThan180Seconds) {
    struct Tool {
        const char* name;
        // A pointer to the member, so one loop can set the start date of whichever tool the row
        // names.
        engine::DateTime UserOptionData::*start;
        bool (*query)();
    };
    const Tool tools[] = {
        {"hold", &UserOptionData::holdButtonFreeDate, &ToolLogic::canHoldButton},
        {"quick merge", &UserOptionData::quickMergeFreeDate, &ToolLogic::canQuickMerge},
        {"no ads", &UserOptionData::noAdsFreeDate, &ToolLogic::canNoAds},
        {"double", &UserOptionData::lastDoubleDate, &ToolLogic::isDoubleMode},
    };
    struct When {
        double secondsAgo;
        bool running;
    };
    // A start ahead of the clock (set back by the player) still runs.
    const When whens[] = {{0, true},    {179, true},   {179.9999, true},
                          {180, false}, {3600, false}, {-600, true}};
    // The start is written anew before each query, because a query may itself move a start that
    // lies ahead of the clock.
    for (const Tool& t : tools) {
        for (const When& w : whens) {
            SCOPED_TRACE(testing::Message() << t.name << " " << w.secondsAgo);
            (*db->userOptionData).*t.start = ago(w.secondsAgo);
            EXPECT_EQ(t.query(), w.running);
        }
        (*db->userOptionData).*t.start = ago(100 * 86400.0);
    }
}

TEST_F(ToolLogicTest, DoubleModeRestIsTheShareStillToRun) {
    struct Case {
        double secondsAgo;
        float rest;
    };
    // The rest is 1 - elapsed / 180, held between 0 and 1: 45 seconds in leaves 135 / 180 = 0.75.
    // A start ahead of the clock gives a full 1, not more.
    const Case cases[] = {{0, 1.0f}, {45, 0.75f}, {90, 0.5f}, {180, 0.0f}, {1000, 0.0f}, {-60, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        db->userOptionData->lastDoubleDate = ago(c.secondsAgo);
        EXPECT_FLOAT_EQ(ToolLogic::getDoubleModeRest(), c.rest);
    }
}

TEST_F(ToolLogicTest, CountedToolsAddTheirCounterWhileRunningAndClearItAfter) {
    enum Tool { LEVEL, SPEED, GIFT };
    struct Case {
        const char* name;
        Tool tool;
        int playerLevel;
        // Bought for good and kept in the tool record; it counts whether or not the window is
        // open.
        int permanent;
        int counter;
        double secondsAgo;
        int expected;
        // What the query must leave in the free counter: unchanged while the window runs, even if
        // the result was capped, and 0 once it is over.
        int counterAfter;
    };
    // The spawn level is permanent + counter, capped at the player's level. Speed and gift rate
    // start from 1 and are capped at 10: speed 1 + 2 + 3 = 6, gift 1 + 4 + 9 = 14 and so 10. A
    // damaged counter of -5 gives 0 and isn't repaired while the window runs. The two largest ints
    // must be added in a wider type or clamped first, or the sum would turn negative.
    const Case cases[] = {
        {"level: none", LEVEL, 6, 0, 0, 10, 0, 0},
        {"level: one basket", LEVEL, 6, 0, 1, 10, 1, 1},
        {"level: two baskets at 179 s", LEVEL, 6, 0, 2, 179, 2, 2},
        {"level: over at 180 s", LEVEL, 6, 0, 2, 180, 0, 0},
        {"level: permanent stays", LEVEL, 6, 1, 2, 180, 1, 0},
        {"level: capped at the player level", LEVEL, 2, 0, 3, 10, 2, 3},
        {"level: damaged counter", LEVEL, 6, 0, -5, 10, 0, -5},
        {"speed: none", SPEED, 6, 0, 0, 10, 1, 0},
        {"speed: one basket", SPEED, 6, 0, 1, 10, 2, 1},
        {"speed: permanent and counter", SPEED, 6, 2, 3, 10, 6, 3},
        {"speed: capped at 10", SPEED, 6, 0, 50, 10, 10, 50},
        {"speed: over", SPEED, 6, 0, 4, 180, 1, 0},
        {"speed: huge counter doesn't overflow", SPEED, 6, 2147483647, 2147483647, 10, 10, 2147483647},
        {"gift: none", GIFT, 6, 0, 0, 10, 1, 0},
        {"gift: three baskets", GIFT, 6, 0, 3, 179, 4, 3},
        {"gift: capped at 10", GIFT, 6, 4, 9, 10, 10, 9},
        {"gift: over", GIFT, 6, 0, 3, 181, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPlayerLevel(c.playerLevel);
        auto& o = *db->userOptionData;
        auto& p = *db->userToolData;
        // Clears the permanent values of the case before. The options need no such reset, as each
        // case writes the counter and date that its own query reads.
        p = {};
        int result = 0;
        // Points into the option record and is read only after the query, since the query is what
        // may clear the counter.
        int* counter = nullptr;
        switch (c.tool) {
            case LEVEL:
                p.spawnLevel = c.permanent;
                o.spawnLevelFree = c.counter;
                o.spawnLevelFreeDate = ago(c.secondsAgo);
                result = ToolLogic::getSpawnLevel();
                counter = &o.spawnLevelFree;
                break;
            case SPEED:
                p.spawnSpeed = c.permanent;
                o.spawnSpeedFree = c.counter;
                o.spawnSpeedFreeDate = ago(c.secondsAgo);
                result = ToolLogic::getSpawnSpeed();
                counter = &o.spawnSpeedFree;
                break;
            case GIFT:
                p.gitfRate = c.permanent;
                o.giftRateFree = c.counter;
                o.giftRateFreeDate = ago(c.secondsAgo);
                result = ToolLogic::getGiftRate();
                counter = &o.giftRateFree;
                break;
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(*counter, c.counterAfter);
    }
}

// Setting the clock back after a start must not stretch the window: a start a day ahead of the
// clock runs one window from now and is over a window later.
TEST_F(ToolLogicTest, AStartInTheFutureCountsAsStartingNow) {
    struct Tool {
        const char* name;
        engine::DateTime UserOptionData::*start;
        int32_t UserOptionData::*counter;  // null for the plain windows
        bool (*running)();
    };
    // The counted tools have no yes-or-no query, so they count as running when the result is above
    // its neutral value: 0 for the spawn level, 1 for speed and gift rate.
    const Tool tools[] = {
        {"hold", &UserOptionData::holdButtonFreeDate, nullptr, &ToolLogic::canHoldButton},
        {"quick merge", &UserOptionData::quickMergeFreeDate, nullptr, &ToolLogic::canQuickMerge},
        {"no ads", &UserOptionData::noAdsFreeDate, nullptr, &ToolLogic::canNoAds},
        {"double", &UserOptionData::lastDoubleDate, nullptr, &ToolLogic::isDoubleMode},
        {"double rest", &UserOptionData::lastDoubleDate, nullptr,
         [] { return ToolLogic::getDoubleModeRest() > 0; }},
        {"spawn level", &UserOptionData::spawnLevelFreeDate, &UserOptionData::spawnLevelFree,
         [] { return ToolLogic::getSpawnLevel() > 0; }},
        {"spawn speed", &UserOptionData::spawnSpeedFreeDate, &UserOptionData::spawnSpeedFree,
         [] { return ToolLogic::getSpawnSpeed() > 1; }},
        {"gift rate", &UserOptionData::giftRateFreeDate, &UserOptionData::giftRateFree,
         [] { return ToolLogic::getGiftRate() > 1; }},
    };
    setPlayerLevel(5);
    auto& o = *db->userOptionData;
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        // The tool before left the clock at the end of its window, so it is put back first.
        engine::Clock::setFixed(kNow);
        o.*t.start = ago(-86400);
        // Without a counter the result would stay neutral and the tool would look stopped even
        // with its window open.
        if (t.counter) o.*t.counter = 1;
        // This first query is what moves the start back to now, so it must come before the clock
        // advances. Asked first at a later time, the window would begin there instead.
        EXPECT_TRUE(t.running());
        // The corrected start is stored, not just used for the answer; otherwise the window would
        // seem to start afresh at each query until the clock caught up a day later.
        EXPECT_EQ((o.*t.start).ticks, kNow.ticks);
        engine::Clock::setFixed(kNow.addSeconds(ToolLogic::BASE_TIME - 1));
        EXPECT_TRUE(t.running());
        // The window's end is exclusive: one second earlier the tool still ran, and at exactly
        // BASE_TIME it is over.
        engine::Clock::setFixed(kNow.addSeconds(ToolLogic::BASE_TIME));
        EXPECT_FALSE(t.running());
        // Closes this tool's window again before the next one is tried.
        o.*t.start = ago(100 * 86400.0);
    }
}
