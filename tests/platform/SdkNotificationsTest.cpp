/*
 * Tests the set of scheduled notifications: saving and reloading it, replacing entries, batching
 * writes, listing it as text, and coping with damaged or unwritable files. LocalNotifications
 * holds the set in memory and mirrors it to notifications.json in the folder given to init. Tests
 * therefore call init again to see what really reached the disk, or use load to read the file
 * without touching the live set. The clock is fixed because the listing marks entries whose time
 * has passed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdkTestDir.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/time/Clock.hpp"

using namespace engine;

namespace {
class SdkNotificationsTest : public ::testing::Test {
protected:
    SdkTestDir dir;
    std::vector<std::string> log;
    void SetUp() override {
        Clock::reset();
        Clock::setFixed(localDate(2026, 12, 23, 9, 30));
        log::captureInto(&log);
    }
    void TearDown() override {
        // The set is shared between tests, so it is dropped here, while the log capture is still
        // on.
        LocalNotifications::shutdown();
        log::captureInto(nullptr);
        Clock::reset();
    }
    // Fills in only the four fields the tests vary; the others keep the defaults of
    // LocalNotification.
    static LocalNotification make(int id, DateTime at, std::string title, std::string body = "b") {
        LocalNotification n;
        n.id = id;
        n.fireTime = at;
        n.title = std::move(title);
        n.body = std::move(body);
        return n;
    }
    int errors() const {
        int n = 0;
        for (const auto& l : log) n += l.rfind("error: ", 0) == 0;
        return n;
    }
};
}  // namespace

TEST_F(SdkNotificationsTest, TheScheduledSetSurvivesARestartFieldForField) {
    LocalNotification full = make(0, localDate(2026, 12, 24, 12), "INFO", "You earned 1.5k");
    // The optional fields are set as well, so that the comparison after the restart covers them.
    full.accentColor = {255, 68, 68, 255};
    full.largeIcon = "app_icon";
    full.vibration = false;
    full.actions = {"open"};
    LocalNotifications::init(dir.path());
    LocalNotifications::schedule(full);
    LocalNotifications::schedule(make(1, localDate(2026, 12, 25, 12), "INFO"));

    LocalNotifications::shutdown();
    // The set in memory is empty now, so whatever the next init brings back must come from the
    // file.
    EXPECT_TRUE(LocalNotifications::list().empty());
    LocalNotifications::init(dir.path());
    ASSERT_EQ(LocalNotifications::list().size(), 2u);
    EXPECT_EQ(LocalNotifications::list()[0], full);
    EXPECT_EQ(LocalNotifications::list()[1].id, 1);
    // make never sets a channel, so this default has also been through the file.
    EXPECT_EQ(LocalNotifications::list()[1].channel, "default");
}

TEST_F(SdkNotificationsTest, SchedulingAnIdAgainReplacesItAndCancelAllEmptiesTheFile) {
    LocalNotifications::init(dir.path());
    LocalNotifications::schedule(make(3, localDate(2026, 12, 24, 12), "old"));
    LocalNotifications::schedule(make(4, localDate(2026, 12, 24, 17), "other"));
    LocalNotifications::schedule(make(3, localDate(2026, 12, 25, 12), "new"));
    ASSERT_EQ(LocalNotifications::list().size(), 2u);
    // The new entry for id 3 comes after id 4, so a replacement does not keep the old one's place.
    EXPECT_EQ(LocalNotifications::list()[1].title, "new");

    LocalNotifications::cancelAll();
    // Reads the file again: the cancel must have reached the disk and not only the memory.
    LocalNotifications::init(dir.path());
    EXPECT_TRUE(LocalNotifications::list().empty());
    // Nothing but the file itself is left behind by the atomic rewrites.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"notifications.json"});
}

TEST_F(SdkNotificationsTest, ABatchWritesTheFileOnceWhenItEnds) {
    LocalNotifications::init(dir.path());
    LocalNotifications::schedule(make(0, localDate(2026, 12, 24, 12), "before"));
    {
        // While a Batch is alive, changes reach the list at once but not the file. Batches nest,
        // and only the end of the outermost one writes.
        LocalNotifications::Batch outer;
        LocalNotifications::cancelAll();
        {
            LocalNotifications::Batch inner;
            LocalNotifications::schedule(make(0, localDate(2026, 12, 25, 12), "first"));
        }
        LocalNotifications::schedule(make(1, localDate(2026, 12, 26, 12), "second"));
        EXPECT_EQ(LocalNotifications::list().size(), 2u);
        std::vector<LocalNotification> onDisk;
        // The inner batch has already ended, yet the file still holds the single "before" entry
        // from ahead of the cancelAll.
        ASSERT_TRUE(LocalNotifications::load(dir.path(), onDisk, nullptr));
        ASSERT_EQ(onDisk.size(), 1u);
        EXPECT_EQ(onDisk[0].title, "before");
    }
    std::vector<LocalNotification> onDisk;
    ASSERT_TRUE(LocalNotifications::load(dir.path(), onDisk, nullptr));
    // Compares whole entries in order, so the one write must match the final state of the list.
    EXPECT_EQ(onDisk, LocalNotifications::list());
}

TEST_F(SdkNotificationsTest, TheListingShowsEachNotificationAndMarksThoseDue) {
    LocalNotifications::init(dir.path());
    EXPECT_EQ(describeScheduledNotifications(dir.path()), "No notifications are scheduled.\n");
    LocalNotifications::schedule(
        make(0, localDate(2026, 12, 23, 9, 40), "Let's play!", "Two lines<br>\nhere"));
    LocalNotifications::schedule(make(1, localDate(2026, 12, 24, 12), "INFO", "Come back"));
    // Moves the clock to 10:00, which puts the 9:40 entry in the past and leaves the one for the
    // next day pending.
    Clock::setFixed(localDate(2026, 12, 23, 10, 0));
    // A line break in the body becomes a space so that each entry stays on one line, while the
    // "<br>" is left as it is.
    EXPECT_EQ(describeScheduledNotifications(dir.path()),
              "2 notifications are scheduled:\n"
              "#0  2026-12-23T09:40:00  [default]  Let's play!: Two lines<br> here  (due)\n"
              "#1  2026-12-24T12:00:00  [default]  INFO: Come back\n");
}

TEST_F(SdkNotificationsTest, ADamagedFileStartsEmptyWithAWarningAndIsReportedByTheListing) {
    // The damage ranges from text that isn't JSON to valid JSON of the wrong shape, such as a
    // colour with two components where four are used elsewhere.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"not json", "{\"notifications\": ["},
        {"wrong member type", R"({"notifications": [{"id": "zero", "fireTime": {"ticks": 1}}]})"},
        {"no list", R"({"other": []})"},
        {"short colour",
         R"({"notifications": [{"id": 0, "fireTime": {"ticks": 1}, "accentColor": [1, 2]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // trunc discards the text of the previous case, and the temporary stream closes the file
        // before init reads it.
        std::ofstream(dir.file("notifications.json"), std::ios::trunc) << c.text;
        log.clear();
        LocalNotifications::init(dir.path());
        EXPECT_TRUE(LocalNotifications::list().empty());
        // Asserted because the next line reads log[0]; it also shows that one damaged file gives
        // one warning.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("warning: can't read", 0), 0u) << log[0];
        // The listing reads the file for itself and reports the problem in its text.
        EXPECT_EQ(describeScheduledNotifications(dir.path()).rfind("can't read ", 0), 0u);
    }
}

TEST_F(SdkNotificationsTest, AFolderThatCantBeWrittenLogsOneErrorAndKeepsTheSetInMemory) {
    std::string bad = dir.underAFile();
    LocalNotifications::init(bad);
    LocalNotifications::schedule(make(0, localDate(2026, 12, 24, 12), "INFO"));
    LocalNotifications::schedule(make(1, localDate(2026, 12, 25, 12), "INFO"));
    // The failed writes don't undo the changes in memory.
    EXPECT_EQ(LocalNotifications::list().size(), 2u);
    LocalNotifications::cancelAll();
    // Two schedules and a cancelAll each had something to save, but the error is logged only once.
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(describeScheduledNotifications(bad), "No notifications are scheduled.\n");
}

TEST_F(SdkNotificationsTest, WithNoFolderTheSetLivesInMemoryOnly) {
    LocalNotifications::init("");
    LocalNotifications::schedule(make(0, localDate(2026, 12, 24, 12), "INFO"));
    EXPECT_EQ(LocalNotifications::list().size(), 1u);
    // Running without a folder is a normal mode, so it logs neither an error nor a warning.
    EXPECT_TRUE(log.empty());
}
