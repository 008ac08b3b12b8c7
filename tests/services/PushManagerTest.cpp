/*
 * Schedules the reminders a player gets after leaving the game and checks their time, text, order
 * and storage. The fixture supplies a ten-level animal table, a small text table and a temporary
 * data folder; a test fixes the clock, sets player and board, calls setPushNotification and reads
 * the scheduled list. Each call first cancels the previous set and numbers the new one from zero.
 * A play reminder comes first during the tutorial, then those for one, two, seven and thirty days,
 * and the daily gift's comes last, so tests find entries by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../platform/SdkTestDir.hpp"
#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/time/Clock.hpp"
#include "services/LocalNotificationWrapper.hpp"
#include "services/PushManager.hpp"

using namespace Tumblepaw;
using engine::DateTime;
using engine::LocalNotification;
using engine::LocalNotifications;

namespace {

// The master tables, the language, the clock and the notification store are global. The three
// saved members are copied while the fixture is built, before SetUp replaces the tables, and
// TearDown puts them back so that later tests see the originals.
class PushManagerTest : public ::testing::Test {
protected:
    SdkTestDir dir;
    engine::Scene scene;
    DatabaseManager* db = nullptr;
    PushManager* push = nullptr;
    std::vector<std::string> log;
    decltype(MasterManager::animalMasterList) savedAnimals = MasterManager::animalMasterList;
    decltype(StringMasterManager::masterList) savedStrings = StringMasterManager::masterList;
    decltype(StringMasterManager::language) savedLanguage = StringMasterManager::language;

    void SetUp() override {
        engine::Scene::setCurrent(&scene);
        engine::SceneNode* node = scene.createRoot("Managers");
        db = node->addComponent<DatabaseManager>();
        push = node->addComponent<PushManager>();
        db->playerData = std::make_shared<PlayerData>();
        // Ten levels, level n earning n gold a second.
        MasterManager::animalMasterList.clear();
        // Level 10 is the last row and therefore the top level, which decides the kind of text a
        // player gets. An income equal to the level keeps the sums simple: two level-10 dogs earn
        // 20 a second.
        for (int level = 1; level <= 10; ++level) {
            auto row = std::make_shared<AnimalMaster>();
            row->level = level;
            row->attack = static_cast<float>(level);
            MasterManager::animalMasterList.push_back(row);
        }
        // A row is the key followed by one text per language, English first. The ja-, ko- and de-
        // texts are markers that show which column was read.
        StringMasterManager::masterList = {
            {"PUSH_NEXT_LEVEL",
             "A new dog is waiting!",
             "ja-next",
             "ko-next",
             "tw-next",
             "cn-next",
             {},
             "de-next",
             {},
             {},
             {}},
            {"PUSH_TUTORIAL",
             "Your pups miss you!",
             "ja-tut",
             "ko-tut",
             "tw-tut",
             "cn-tut",
             {},
             "de-tut",
             {},
             {},
             {}},
        };
        // With no language set, the English column is used, which the expected texts of most tests
        // rely on.
        StringMasterManager::language.reset();
        // The id counter is static, so it is reset here; otherwise numbering would depend on the
        // tests run before.
        LocalNotificationWrapper::_id = 0;
        LocalNotifications::init(dir.path());
        engine::Clock::reset();
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        // The log writer points at this fixture's vector and must be detached before the vector is
        // gone.
        engine::log::captureInto(nullptr);
        engine::Clock::reset();
        LocalNotifications::shutdown();
        MasterManager::animalMasterList = savedAnimals;
        StringMasterManager::masterList = savedStrings;
        StringMasterManager::language = savedLanguage;
        engine::Scene::setCurrent(nullptr);
    }

    // Sets the player's level and the board separately, since the level chooses the texts and the
    // board gives the income. The board is emptied first, so repeated calls in a loop don't pile
    // up dogs.
    void player(int level, std::vector<int> animalLevels = {}) {
        db->playerData->level = level;
        db->boxItemDataList.clear();
        for (int l : animalLevels) {
            auto a = std::make_shared<AnimalData>();
            a->level = l;
            db->boxItemDataList.push_back(a);
        }
    }
    // Ids in the order of the list, unsorted, so comparing them checks the order of scheduling
    // too.
    static std::vector<int> ids() {
        std::vector<int> out;
        for (const auto& n : LocalNotifications::list()) out.push_back(n.id);
        return out;
    }
};

}  // namespace

// The friendly hour is the next one strictly later: 12:00:00 itself goes to 17, and 17:00:00 to
// 21. From 17:00 on the result is 21:00 of the same day, which for 22:45 lies in the past, so a
// caller must either have moved to a later day or check the result.
TEST(LocalNotificationWrapperTest, SafeTimesFallOnTheSameDayAtNoonFiveOrNine) {
    struct Case {
        int h, min, s;
        int safeHour;
    } cases[] = {
        {0, 0, 0, 12},    {9, 30, 0, 12}, {11, 59, 59, 12}, {12, 0, 0, 17},  {15, 0, 0, 17},
        {16, 59, 59, 17}, {17, 0, 0, 21}, {21, 0, 0, 21},   {22, 45, 0, 21}, {23, 59, 59, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.min << ":" << c.s);
        DateTime safe = LocalNotificationWrapper::toSafeDateTime(localDate(2026, 3, 1, c.h, c.min, c.s));
        EXPECT_EQ(safe, localDate(2026, 3, 1, c.safeHour));
    }
}

TEST_F(PushManagerTest, RemindersComeAfterOneTwoSevenAndThirtyDaysAtTheNextFriendlyHour) {
    struct Case {
        int h, min;
        int safeHour;
    } cases[] = {{9, 30, 12}, {15, 0, 17}, {22, 45, 21}};
    // The top level is beyond the tutorial, so there is no play reminder and the four dated ones
    // take positions 0 to 3.
    player(10, {10});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "left at " << c.h << ":" << c.min);
        // Leaving on 28 December makes the longer waits cross the year: seven days give 4 January
        // and thirty give 27 January.
        engine::Clock::setFixed(localDate(2026, 12, 28, c.h, c.min));
        push->setPushNotification();
        const auto& list = LocalNotifications::list();
        ASSERT_EQ(list.size(), 5u) << "four reminders and the daily gift's";
        const DateTime days[] = {localDate(2026, 12, 29, c.safeHour), localDate(2026, 12, 30, c.safeHour),
                                 localDate(2027, 1, 4, c.safeHour), localDate(2027, 1, 27, c.safeHour)};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(list[i].fireTime, days[i]);
            EXPECT_EQ(list[i].title, "Snoutville Stars") << "titled with the game's name";
        }
    }
    // Leaving at 22:45 gives a first reminder after 22 h 15 min.
    EXPECT_EQ(LocalNotifications::list()[0].fireTime.secondsSince(engine::Clock::now()), 22 * 3600 + 15 * 60);
}

TEST_F(PushManagerTest, OnlyAPlayerAtTheTopLevelIsToldWhatAnHourWouldEarn) {
    struct Case {
        const char* who;
        int level;
        std::vector<int> animals;
        const char* body;
    } cases[] = {
        // What an hour away pays: 2 x level 10 = 20 a second, 72000 an hour, a tenth of it.
        {"top level, an hour away", 10, {10, 10}, "You earned 7.2k"},
        {"top level, one small dog", 10, {1}, "You earned 360"},
        {"top level, empty board", 10, {}, "You earned 0"},
        {"one below the top", 9, {9}, "A new dog is waiting!"},
    };
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        player(c.level, c.animals);
        push->setPushNotification();
        ASSERT_EQ(LocalNotifications::list().size(), 5u);
        // The daily gift's reminder has its own title and text, so only the entries titled with
        // the game's name are compared.
        for (const auto& n : LocalNotifications::list())
            if (n.title == "Snoutville Stars") {
                EXPECT_EQ(n.body, c.body);
            }
    }
}

// The ten-minute reminder takes id 0 and moves the others back by one. Its time is not shifted to
// a friendly hour: leaving at 9:30 gives 9:40, not noon.
TEST_F(PushManagerTest, DuringTheTutorialAPlayReminderComesFirstAfterTenMinutes) {
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    player(4, {4});
    push->setPushNotification();
    const auto& list = LocalNotifications::list();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list[0].title, "Let's play!");
    EXPECT_EQ(list[0].body, "Your pups miss you!");
    EXPECT_EQ(list[0].fireTime, localDate(2026, 12, 23, 9, 40));
    EXPECT_EQ(list[1].body, "A new dog is waiting!");
    // What every notification asks of the device.
    for (const auto& n : list) {
        EXPECT_EQ(n.channel, "default");
        EXPECT_EQ(n.accentColor, (LocalNotification::Rgba{255, 68, 68, 255}));
        EXPECT_TRUE(n.sound && n.vibration && n.lights);
        EXPECT_EQ(n.largeIcon, "app_icon");
        EXPECT_TRUE(n.customSound.empty());
        EXPECT_TRUE(n.actions.empty());
    }
}

TEST_F(PushManagerTest, TheTextsFollowTheLanguage) {
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    StringMasterManager::setLanguage(std::string("korean"));
    player(1);
    push->setPushNotification();
    ASSERT_EQ(LocalNotifications::list().size(), 6u);
    EXPECT_EQ(LocalNotifications::list()[0].body, "ko-tut");
    EXPECT_EQ(LocalNotifications::list()[1].body, "ko-next");
}

// The second call must not add to the first set: there are six entries with ids 0 to 5 again, now
// counted from 15:00, so 15:10 and then 17:00 the next day. The counter stands at 6, the next free
// id, until cancel returns it to 0.
TEST_F(PushManagerTest, LeavingTwiceReplacesTheSetAndComingBackCancelsIt) {
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    player(4);
    push->setPushNotification();
    engine::Clock::setFixed(localDate(2026, 12, 23, 15, 0));
    push->setPushNotification();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LocalNotifications::list()[0].fireTime, localDate(2026, 12, 23, 15, 10));
    EXPECT_EQ(LocalNotifications::list()[1].fireTime, localDate(2026, 12, 24, 17));
    EXPECT_EQ(LocalNotificationWrapper::_id, 6);

    // Drops the lines of the two scheduling calls, as each of them logs a cancel of its own.
    log.clear();
    push->cancel();
    EXPECT_TRUE(LocalNotifications::list().empty());
    EXPECT_EQ(LocalNotificationWrapper::_id, 0);
    EXPECT_EQ(log, std::vector<std::string>{"info: PUSH CANCEL"});
}

TEST_F(PushManagerTest, TheScheduledSetIsKeptInTheDataFolderAndListed) {
    engine::Clock::setFixed(localDate(2026, 12, 23, 22, 45));
    player(4);
    push->setPushNotification();
    EXPECT_EQ(log, (std::vector<std::string>{"info: PUSH CANCEL", "info: PUSH NOTIFICATION"}));
    // The listing keeps the order of scheduling, not of time: the gift's entry is last although it
    // fires before the second day's. Its text appears even though the fixture's table has no row
    // for it, so a built-in English text stands in.
    EXPECT_EQ(
        engine::describeScheduledNotifications(dir.path()),
        "6 notifications are scheduled:\n"
        "#0  2026-12-23T22:55:00  [default]  Let's play!: Your pups miss you!\n"
        "#1  2026-12-24T21:00:00  [default]  Snoutville Stars: A new dog is waiting!\n"
        "#2  2026-12-25T21:00:00  [default]  Snoutville Stars: A new dog is waiting!\n"
        "#3  2026-12-30T21:00:00  [default]  Snoutville Stars: A new dog is waiting!\n"
        "#4  2027-01-22T21:00:00  [default]  Snoutville Stars: A new dog is waiting!\n"
        "#5  2026-12-24T12:00:00  [default]  Daily gift: Your daily gift is waiting. Come and open it!\n");

    // Coming back after a restart still finds them, and the cancel reaches the file.
    LocalNotifications::shutdown();
    // Reopening the same folder stands for a new start of the game; the entries can now come only
    // from the file.
    LocalNotifications::init(dir.path());
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    push->cancel();
    EXPECT_EQ(engine::describeScheduledNotifications(dir.path()), "No notifications are scheduled.\n");
}

// Today's gift is reminded today only if a friendly hour is still comfortably ahead. At 16:55 the
// next one is five minutes off, and at 22:45 the last has gone, so both move to noon tomorrow. A
// gift already claimed today also waits until then, even at 9:30 with noon still ahead.
TEST_F(PushManagerTest, AnUnclaimedGiftIsRemindedAtTheNextFriendlyHourInThePlayersLanguage) {
    struct Case {
        const char* what;
        DateTime leftAt;
        bool claimedToday;
        DateTime fires;
    } cases[] = {
        {"morning, gift waiting", localDate(2026, 12, 23, 9, 30), false, localDate(2026, 12, 23, 12)},
        {"afternoon, gift waiting", localDate(2026, 12, 23, 15, 0), false, localDate(2026, 12, 23, 17)},
        // Too close to the friendly hour, or past the last one: tomorrow's gift instead.
        {"just before five", localDate(2026, 12, 23, 16, 55), false, localDate(2026, 12, 24, 12)},
        {"late evening", localDate(2026, 12, 23, 22, 45), false, localDate(2026, 12, 24, 12)},
        {"claimed this morning", localDate(2026, 12, 23, 9, 30), true, localDate(2026, 12, 24, 12)},
    };
    player(10, {10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Clock::setFixed(c.leftAt);
        // New data each round, so a claim from one case can't carry into the next; by default the
        // gift counts as unclaimed.
        db->dailyGiftData = std::make_shared<DailyGiftData>();
        if (c.claimedToday) *db->dailyGiftData = {1, c.leftAt};
        push->setPushNotification();
        // The gift's reminder is scheduled last, which makes it the back of the list whatever the
        // number of others.
        const LocalNotification& gift = LocalNotifications::list().back();
        EXPECT_EQ(gift.title, "Daily gift");
        EXPECT_EQ(gift.fireTime, c.fires);
    }
    // Once a row exists for the key, the table's text in the player's language replaces the
    // built-in one.
    StringMasterManager::masterList.push_back(
        {"PUSH_DAILY_GIFT", "Your daily gift is waiting.", "ja-gift", {}, {}, {}, {}, "de-gift", {}, {}, {}});
    StringMasterManager::setLanguage(std::string("de"));
    push->setPushNotification();
    EXPECT_EQ(LocalNotifications::list().back().body, "de-gift");
}

// A gift claimed this morning is reminded tomorrow at noon, when the first day's reminder would
// come too: the player hears from the game once.
TEST_F(PushManagerTest, TwoRemindersNeverComeTogether) {
    player(10, {10});
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    db->dailyGiftData = std::make_shared<DailyGiftData>();
    *db->dailyGiftData = {1, localDate(2026, 12, 23, 9, 0)};
    push->setPushNotification();
    const auto& list = LocalNotifications::list();
    // Four instead of five: the first day's reminder would also fall on 24 December at noon, so it
    // is left out and the gift's stays. The reminders for two, seven and thirty days remain.
    ASSERT_EQ(list.size(), 4u);
    // Each pair is compared once. The difference is signed and the list isn't in time order, so
    // the absolute value is taken; an hour is the smallest gap allowed.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            EXPECT_GE(std::abs(list[i].fireTime.secondsSince(list[j].fireTime)), 3600) << i << " and " << j;
    EXPECT_EQ(list.back().title, "Daily gift");
    EXPECT_EQ(list.back().fireTime, localDate(2026, 12, 24, 12));
}

TEST_F(PushManagerTest, AnUnwritableDataFolderLogsOneErrorAndTheGameGoesOn) {
    // Replaces the folder opened in SetUp with a path below a plain file, where no folder can be
    // created and each write fails.
    LocalNotifications::init(dir.underAFile());
    engine::Clock::setFixed(localDate(2026, 12, 23, 9, 30));
    player(4);
    push->setPushNotification();
    push->cancel();
    int errors = 0;
    // Searching backwards from position 0 matches only at the start of the line, and the
    // comparison adds 1 or 0. Scheduling and cancelling both touch the store, yet one error is
    // expected in total.
    for (const auto& l : log) errors += l.rfind("error: ", 0) == 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(LocalNotifications::list().empty());
}
