#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/time/Clock.hpp"
#include "presentation/KeyboardShortcuts.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "rules/AnimalLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/RestartOffer.hpp"
#include "ui/ResumeBonusCanvas.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using UIModule::DialogManager;

namespace {

// The screens that can come by themselves, and the tools fan they must not open over.
enum class Screen { FAN, WELCOME_BACK, TREASURE, NEW_LEVEL, DAILY_GIFT, INVITATION };

const char* name(Screen s) {
    switch (s) {
        case Screen::FAN:
            return "tools fan";
        case Screen::WELCOME_BACK:
            return "welcome back";
        case Screen::TREASURE:
            return "treasure";
        case Screen::NEW_LEVEL:
            return "new level";
        case Screen::DAILY_GIFT:
            return "daily gift";
        case Screen::INVITATION:
            return "invitation";
    }
    return "?";
}

std::string names(const std::vector<Screen>& list) {
    std::string out;
    for (Screen s : list) out += std::string(out.empty() ? "" : ", ") + name(s);
    return out;
}

bool shown(const engine::Ref<engine::SceneNode>& canvas) {
    return canvas && canvas->activeInHierarchy();
}

std::vector<Screen> showing(GameHarness& h) {
    std::vector<Screen> out;
    auto* dialogs = DialogManager::i();
    auto* hud = UIModule::UIManager::i();
    if (engine::SceneNode* fan = hud->node()->find("Wrapper/Tools/ToolList"); fan && fan->activeInHierarchy())
        out.push_back(Screen::FAN);
    if (shown(dialogs->resumeBonusCanvas)) out.push_back(Screen::WELCOME_BACK);
    if (shown(dialogs->treasureBonusCanvas)) out.push_back(Screen::TREASURE);
    if (shown(dialogs->animalLevelupCanvas)) out.push_back(Screen::NEW_LEVEL);
    if (h.scene().findObjectOfType<UIModule::DailyGiftCanvas>(true)->isShowing())
        out.push_back(Screen::DAILY_GIFT);
    if (dialogs->dialogCanvas)
        if (auto* d = dialogs->dialogCanvas->getComponent<UIModule::DialogCanvas>(); d && shown(d->wrapper))
            out.push_back(Screen::INVITATION);
    return out;
}

// A save of a player past the tutorial who has had today's gift: the next day's return brings
// both the welcome-back and the gift.
void savePlayerWhoClaimedToday(const std::string& dir) {
    GameHarness h({.dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.step(2);
    DatabaseManager::i()->playerData->level = 6;
    AnimalLogic::getPlayerAnimalData(1)->mergeCount = 1;  // no tutorial carousel
    ASSERT_TRUE(DailyGiftLogic::claim());
    DatabaseManager::i()->save();
    h.step(2);
}

void comeBackTomorrow(GameHarness& h) {
    h.engine().pause();
    engine::Clock::addOffsetSeconds(86400);
    h.engine().resume();
}

// The machine slept through the night with the game open: no pause, no resume, only the
// wall clock a day further on at the next frame.
void sleepTillTomorrow(GameHarness&) {
    engine::Clock::addOffsetSeconds(86400);
}

std::shared_ptr<const AnimalMaster> dog(int level) {
    return MasterManager::animalMasterList.at(static_cast<size_t>(level - 1));
}

struct Collision {
    const char* what;
    int framesBefore;  // where the return falls in the game's once-a-second checks
    std::function<void(GameHarness&)> happen;
    std::vector<Screen> order;  // as they are seen, each alone
};

void PrintTo(const Collision& c, std::ostream* os) {
    *os << c.what;
}

class ScreenQueueTest : public ::testing::TestWithParam<Collision> {};

// Screens that want the screen at the same time open one after the other in a fixed order, never
// one over another: each is closed as the player would once it has been up for a second, except
// the tools fan, which must fold by itself before anything opens.
TEST_P(ScreenQueueTest, ScreensThatMeetTakeTurnsInTheirOrder) {
    const Collision& c = GetParam();
    reliability::TempDir tmp;
    const std::string dir = (tmp.path() / "data").string();
    savePlayerWhoClaimedToday(dir);
    GameHarness h({.clock = GameHarness::Options{}.clock.addSeconds(60), .dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.advance(2);
    ASSERT_TRUE(showing(h).empty()) << names(showing(h));
    h.step(c.framesBefore);
    c.happen(h);

    std::vector<Screen> seen;  // a screen that closes and opens again is seen twice
    int sameFor = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        h.step();
        const std::vector<Screen> now = showing(h);
        ASSERT_LE(now.size(), 1u) << "together: " << names(now) << " after " << names(seen);
        if (now.empty()) {
            sameFor = 0;
            continue;
        }
        if (sameFor == 0 || seen.back() != now.front()) seen.push_back(now.front()), sameFor = 0;
        if (++sameFor == 60 && now.front() != Screen::FAN) {
            ASSERT_TRUE(KeyboardShortcuts::closeTopmost());
            sameFor = 0;  // whatever shows next frame, even the same screen again, is seen anew
        }
    }
    EXPECT_EQ(names(seen), names(c.order));
}

const Collision kCollisions[] = {
    {"ReturnBringsWelcomeBackThenGift", 0, comeBackTomorrow, {Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"ReturnAQuarterSecondLater", 15, comeBackTomorrow, {Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"ReturnHalfASecondLater", 30, comeBackTomorrow, {Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"MachineSleptTillTomorrow", 0, sleepTillTomorrow, {Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"SleptThenPausedAndResumed",
     0,
     [](GameHarness& h) {
         sleepTillTomorrow(h);
         h.step(90);  // the gift has asked for its turn behind the welcome-back
         h.engine().pause();
         h.engine().resume();
     },
     {Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"ReturnWithTheToolsFanOpen",
     0,
     [](GameHarness& h) {
         UIModule::UIManager::i()->showTools();
         h.advance(0.5);
         comeBackTomorrow(h);
     },
     {Screen::FAN, Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"ReturnOverAnOpenNewLevel",
     0,
     [](GameHarness& h) {
         DialogManager::i()->showAnimalLevelup(dog(3));
         h.step();
         comeBackTomorrow(h);
     },
     {Screen::NEW_LEVEL, Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"NewLevelAskedOnTheReturnsFrame",
     0,
     [](GameHarness& h) {
         comeBackTomorrow(h);
         DialogManager::i()->showAnimalLevelup(dog(3));
     },
     {Screen::WELCOME_BACK, Screen::NEW_LEVEL, Screen::DAILY_GIFT}},
    {"ReturnOverAnOpenTreasure",
     0,
     [](GameHarness& h) {
         DialogManager::i()->showTreasureBonus(100);
         h.step();
         comeBackTomorrow(h);
     },
     {Screen::TREASURE, Screen::WELCOME_BACK, Screen::DAILY_GIFT}},
    {"TopLevelInvitationAfterItsNewLevel",
     0,
     [](GameHarness&) {
         DialogManager::i()->showAnimalLevelup(dog(3));
         UIModule::RestartOffer::ask(true);
     },
     {Screen::NEW_LEVEL, Screen::INVITATION}},
};

INSTANTIATE_TEST_SUITE_P(Pairs, ScreenQueueTest, ::testing::ValuesIn(kCollisions),
                         [](const ::testing::TestParamInfo<Collision>& info) { return info.param.what; });

// Two returns before the first's welcome-back has closed are told on one screen: what both paid.
TEST(ScreenQueueReturnsTest, ReturnsWhileTheWelcomeBackIsUpAddUp) {
    reliability::TempDir tmp;
    const std::string dir = (tmp.path() / "data").string();
    savePlayerWhoClaimedToday(dir);
    GameHarness h({.clock = GameHarness::Options{}.clock.addSeconds(60), .dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.advance(2);
    auto* db = DatabaseManager::i();
    const double before = db->playerData->gold;
    comeBackTomorrow(h);
    h.step();
    comeBackTomorrow(h);
    h.step();
    const double paid = db->playerData->gold - before;
    auto* dialogs = DialogManager::i();
    ASSERT_TRUE(shown(dialogs->resumeBonusCanvas));
    auto* screen = dialogs->resumeBonusCanvas->getComponent<UIModule::ResumeBonusCanvas>();
    EXPECT_NEAR(screen->earn, paid, paid * 0.01);
    EXPECT_NEAR(screen->awaySeconds, 2 * 86400.0, 1);
    ASSERT_TRUE(KeyboardShortcuts::closeTopmost());
    h.advance(2);
    EXPECT_FALSE(shown(dialogs->resumeBonusCanvas)) << "one screen for both";
}

}  // namespace
