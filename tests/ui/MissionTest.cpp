/*
 * Follows missions from game events to payment: notifications and player data raise the progress,
 * MissionLogic compares it with the master row of the next rank, and the rows of MissionCanvas
 * show and claim it. The MissionTest fixture starts one harness per test and puts the shipped
 * mission table back afterwards, so a test may replace it with a small one. The tests after the
 * fixture start their own harnesses, to restart on a kept data folder or to measure the layout in
 * each language.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/BasketData.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Animal.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"
#include "ui/QuestLogic.hpp"

using namespace Tumblepaw;

namespace {

// Builds one table row. Both targets get the same value, so a test does not depend on which of
// them the logic picks. The reward value means minutes of income for GOLD and a number of baskets
// for BASKET. Rank defaults to 1, the row a record of rank 0 is working toward.
std::shared_ptr<const MissionMaster> mission(MissionCategory c, std::string text, float target, int rank = 1,
                                             MissionRewardType reward = MissionRewardType::GOLD,
                                             float value = 2) {
    auto m = std::make_shared<MissionMaster>();
    m->category = c;
    m->mission_name = std::move(text);
    m->target_value_base = target;
    m->target_value_tuto = target;
    m->rank = rank;
    m->reward_type = reward;
    m->reward_value = value;
    return m;
}

// Counts the ANIMAL baskets in the player's item data. The cast gives null for items that are no
// basket, and the type check leaves out the other baskets.
int baskets() {
    int n = 0;
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        if (auto b = std::dynamic_pointer_cast<BasketData>(item); b && b->basketType == BasketType::ANIMAL)
            ++n;
    return n;
}

class MissionTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    MissionCanvas* canvas = nullptr;
    // A copy, not a reference, because the tests assign to the static table itself.
    decltype(MasterManager::missionMasterList) shipped;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        // Taken after the start and before a test body can replace the table.
        shipped = MasterManager::missionMasterList;
        auto all = h.scene().findObjectsOfType<MissionCanvas>(true);
        ASSERT_EQ(all.size(), 1u);
        canvas = all.front();
    }
    // The table is static and would carry a test's own rows into the next test.
    void TearDown() override { MasterManager::missionMasterList = shipped; }

    // Through the tools fan, the way a player reaches the screen.
    void openFromHud() {
        // The fan has to open first and gets a frame to do so before the mission button is looked
        // up.
        h.find("**/ToolsButton")->getComponent<engine::Button>()->onClick.invoke();
        h.step();
        ASSERT_NE(h.find("**/MissionButton"), nullptr);
        h.find("**/MissionButton")->getComponent<engine::Button>()->onClick.invoke();
        h.step();
    }
    // Mission rows come after today's quests.
    MissionNode* row(size_t i) {
        // Index 0 is the first mission, which sits at node QuestLogic::COUNT; at() throws when
        // there is no such row.
        return canvas->nodeList.at(i + QuestLogic::COUNT)->getComponent<MissionNode>();
    }
    // Finds a mission row by category, or null. Quest rows have an index of 0 or more and are
    // passed over before their missionMaster is read.
    MissionNode* row(MissionCategory c) {
        for (auto& ref : canvas->nodeList)
            if (auto* r = ref->getComponent<MissionNode>();
                r->questIndex < 0 && r->missionMaster->category == c)
                return r;
        return nullptr;
    }
    // Takes the path below Tools, such as "ToolsButton" or "ToolList/MissionButton". A missing
    // badge node reads as false, just like a hidden one.
    bool badge(const char* button) {
        engine::SceneNode* b = h.find(std::string("UIManager/Wrapper/Tools/") + button + "/Badge");
        return b && b->activeSelf();
    }
    // A press on the first dog of the board, as the gesture manager reports it, let go where
    // the dog stands on the next frames.
    void tapDog() {
        for (auto& ref : MapManager::i()->boxItemList)
            if (ref && ref->getComponent<BoxItemModule::Animal>()) {
                engine::NotificationCenter::instance().post(
                    nullptr, "onGesture", {{"sceneNode", engine::Ref<engine::SceneNode>(ref.get())}});
                // The frames let this press settle before the next one, so two calls in a row
                // count as two taps.
                h.step(2);
                return;
            }
        FAIL() << "no dog on the board";
    }
    // A press on a dog dragged onto its twin and let go there: a merge, no tap.
    void dragOntoTwin() {
        // The first dog found is kept, and later dogs are compared with that one only. The board
        // must therefore hold a second dog of the first one's level; other pairs are not looked
        // for.
        BoxItemModule::Animal* first = nullptr;
        for (auto& ref : MapManager::i()->boxItemList)
            if (auto* a = ref ? ref->getComponent<BoxItemModule::Animal>() : nullptr) {
                if (!first) {
                    first = a;
                } else if (a->animalData->level == first->animalData->level) {
                    // The twin's world position is projected to the screen and turned into
                    // top-left coordinates, the form the injected mouse events use.
                    const engine::Vec3 w = a->node()->position();
                    const engine::Vec2 at =
                        engine::Screen::toTopLeft(engine::Camera::main()->worldToScreenPoint(w).xy());
                    // The mouse is already down over the twin when the gesture names the first
                    // dog. That dog can then move to the pointer during the two frames, and the
                    // release drops it on its twin.
                    engine::Input::injectMouseDown(at.x, at.y);
                    engine::NotificationCenter::instance().post(
                        nullptr, "onGesture", {{"sceneNode", engine::Ref<engine::SceneNode>(first->node())}});
                    h.step(2);
                    engine::Input::injectMouseUp(at.x, at.y);
                    h.step(2);
                    return;
                }
            }
        FAIL() << "no pair on the board";
    }
    // Turns up to n ANIMAL tiles blank, or fewer if the board has fewer. Only the box type
    // changes; the dogs themselves stay in the item list.
    void freeTiles(int n) {
        for (auto& ref : MapManager::i()->boxObjectList)
            if (auto box = MapManager::getBoxData(ref.get());
                n > 0 && box && box->boxType == BoxType::ANIMAL) {
                box->boxType = BoxType::BLANK;
                --n;
            }
    }
    // The reverse of freeTiles, for the whole board: blank tiles count as taken without any dog
    // being added, and tiles of other types keep their type.
    void fillBoard() {
        for (auto& ref : MapManager::i()->boxObjectList)
            if (auto box = MapManager::getBoxData(ref.get()); box && box->boxType == BoxType::BLANK)
                box->boxType = BoxType::ANIMAL;
    }
};

TEST_F(MissionTest, FreshPlayerSeesEveryCategoryWithItsProgressAndReward) {
    EXPECT_FALSE(canvas->wrapper->activeSelf());
    openFromHud();
    // A failed ASSERT inside openFromHud ends only that helper, so the test checks for itself that
    // the screen is open.
    ASSERT_TRUE(canvas->wrapper->activeSelf());

    struct Row {
        MissionCategory category;
        const char* text;
        const char* progress;
        const char* reward;  // the start of the reward line
    };
    // The order here is the order of the rows on screen, since the loop below goes by index. Level
    // and days start at 1 because a new player is at level 1 and on the first day; the other three
    // count events and start at 0.
    const std::vector<Row> expected{
        {MissionCategory::TAP, "Tap 50 times in all", "0/50", "Reward: gift basket x1"},
        {MissionCategory::LV, "Best level ever: 3", "1/3", "Reward: "},
        {MissionCategory::SHOP, "Buy 5 dogs in all", "0/5", "Reward: "},
        {MissionCategory::MERGE, "Merge 10 times in all", "0/10", "Reward: gift basket x1"},
        {MissionCategory::RETENSION, "Play on 2 days in all", "1/2", "Reward: "}};
    ASSERT_EQ(canvas->nodeList.size(), expected.size() + QuestLogic::COUNT);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        MissionNode* r = row(i);
        EXPECT_TRUE(r->node()->activeSelf());
        EXPECT_EQ(r->node()->parent(), canvas->scrollContent.get());
        EXPECT_EQ(r->missionMaster->category, expected[i].category);
        EXPECT_EQ(r->rankLabel->text, "") << "no rank yet, no \"0\" on the medal";
        EXPECT_EQ(r->missionLabel->text, expected[i].text);
        EXPECT_EQ(r->progressLabel->text, expected[i].progress);
        // rfind with position 0 can match only at the very start, so this is a prefix check: the
        // result is 0 for a match and npos otherwise.
        EXPECT_EQ(r->rewardLabel->text.rfind(expected[i].reward, 0), 0u) << r->rewardLabel->text;
        EXPECT_FALSE(r->actionButton->interactable) << "nothing reached yet";
    }
    // A gold reward reads as gold in minutes of the income now (two minutes for five purchases).
    EXPECT_EQ(row(MissionCategory::SHOP)->rewardLabel->text,
              "Reward: " + GoldLogic::getGoldStr(RewardLogic::goldForMinutes(2)) + " gold");
    // The fill is progress over target: level 1 of 3 gives a third.
    EXPECT_FLOAT_EQ(row(MissionCategory::LV)->fillImage->fillAmount, 1.0f / 3);
    EXPECT_FALSE(canvas->scrollContent->find("Node")->activeSelf());
    EXPECT_FALSE(badge("ToolList/MissionButton"));

    // The close button hides the screen; opening again does not build a second set of rows.
    canvas->node()
        ->find("Wrapper/ItemMenuPanel/CloseButton")
        ->getComponent<engine::Button>()
        ->onClick.invoke();
    EXPECT_FALSE(canvas->wrapper->activeSelf());
    openFromHud();
    EXPECT_EQ(canvas->nodeList.size(), expected.size() + QuestLogic::COUNT);
    // The extra child is the hidden "Node" checked above, which is under the scroll content but
    // not in nodeList.
    EXPECT_EQ(canvas->scrollContent->children().size(), expected.size() + QuestLogic::COUNT + 1);
}

TEST_F(MissionTest, TapsMergesPurchasesLevelsAndDaysCountTowardTheirMissions) {
    for (int i = 0; i < 2; ++i) tapDog();
    // So is the speed-up button; a press on a tile or a dog dragged onto its twin is none.
    h.find("**/SpeedUpButton")->getComponent<engine::Button>()->onClick.invoke();
    engine::NotificationCenter::instance().post(
        nullptr, "onGesture",
        {{"sceneNode", engine::Ref<engine::SceneNode>(MapManager::i()->boxObjectList.front().get())}});
    dragOntoTwin();
    engine::NotificationCenter::instance().post(nullptr, "onLevelup");
    engine::NotificationCenter::instance().post(nullptr, "onShopBuy");
    // Written after the merges, so that the level expected below does not depend on what they did
    // to it.
    db->playerData->level = 4;
    h.advance(1.1);
    // Taps are two dogs plus the speed-up button, 3 in all. Merges are the one dragged pair plus
    // the posted onLevelup, 2 in all. The level is taken as it stands, not counted.
    const std::map<MissionCategory, int> counted{{MissionCategory::TAP, 3},
                                                 {MissionCategory::MERGE, 2},
                                                 {MissionCategory::SHOP, 1},
                                                 {MissionCategory::LV, 4},
                                                 {MissionCategory::RETENSION, 1}};
    for (auto [category, progress] : counted)
        EXPECT_EQ(MissionLogic::getMissionData(category)->progress, progress) << static_cast<int>(category);

    // Days played: each new calendar day counts once; the clock set back counts nothing.
    struct Step {
        const char* what;
        double seconds;
        int days;
    };
    // The offsets add up. From the start the clock stands at +3, +27, -21, +27 and +195 hours. The
    // return to +27 hours is a day already counted, so it stays at 2, and the jump of a week adds
    // one day, not seven.
    for (const Step& s : {Step{"later the same day", 3 * 3600, 1}, Step{"the next day", 86400, 2},
                          Step{"clock set back two days", -2 * 86400, 2},
                          Step{"back to where it was", 2 * 86400, 2}, Step{"a week later", 7 * 86400, 3}}) {
        engine::Clock::addOffsetSeconds(s.seconds);
        h.advance(1.1);
        EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::RETENSION)->progress, s.days) << s.what;
    }
}

TEST_F(MissionTest, AReachedMissionShowsBadgesAndPaysOnceThenMovesToTheNextRank) {
    // Just two ranks of one category: 2 merges pay three minutes of gold, then 5 merges pay two
    // baskets. [p1] in the text stands for the target.
    MasterManager::missionMasterList = {
        mission(MissionCategory::MERGE, "Merge [p1] times", 2, 1, MissionRewardType::GOLD, 3),
        mission(MissionCategory::MERGE, "Merge [p1] times", 5, 2, MissionRewardType::BASKET, 2)};
    openFromHud();
    // The pointer is kept for the whole test, because the same row goes on to show the next rank
    // after a claim.
    MissionNode* r = row(MissionCategory::MERGE);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 2; ++i) engine::NotificationCenter::instance().post(nullptr, "onLevelup");
    h.advance(1.1);
    // The screen is open and must have caught up by itself; nothing here calls render.
    EXPECT_TRUE(r->actionButton->interactable);
    EXPECT_EQ(r->progressLabel->text, "2/2");
    EXPECT_TRUE(badge("ToolsButton"));
    EXPECT_TRUE(badge("ToolList/MissionButton"));

    // The balance and the reward are both read before the claim, so the payment can be measured as
    // a difference.
    const double before = db->playerData->gold;
    const double reward = RewardLogic::goldForMinutes(3);
    ASSERT_GT(reward, 0);
    EXPECT_EQ(r->rewardLabel->text, "Reward: " + GoldLogic::getGoldStr(reward) + " gold");
    r->actionButton->onClick.invoke();
    r->actionButton->onClick.invoke();  // a double tap
    // Two payments would give a difference of twice the reward, far outside the one percent
    // allowed.
    EXPECT_NEAR(db->playerData->gold - before, reward, reward * 0.01) << "paid once";
    // The record holds the last rank claimed, so the first claim takes it from 0 to 1.
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::MERGE)->rank, 1);
    EXPECT_EQ(r->rankLabel->text, "1");
    EXPECT_EQ(r->missionLabel->text, "Merge 5 times");
    // Claiming does not reset the count: the two merges already made carry over to the target of
    // 5.
    EXPECT_EQ(r->progressLabel->text, "2/5");
    EXPECT_FALSE(r->actionButton->interactable);
    EXPECT_FALSE(badge("ToolList/MissionButton"));
    EXPECT_EQ(badge("ToolsButton"), DailyGiftLogic::canClaim()) << "the tools button still tells of the gift";

    // A basket reward on a full board is claimed all the same: its baskets wait for room, and the
    // row says so.
    for (int i = 0; i < 3; ++i) engine::NotificationCenter::instance().post(nullptr, "onLevelup");
    // Three more merges make 2 + 3 = 5, the second target. The board is filled behind the screen's
    // back, so render is called by hand to bring the reward line up to date.
    fillBoard();
    canvas->render();
    ASSERT_TRUE(r->actionButton->interactable);
    EXPECT_EQ(r->rewardLabel->text, "No room now: the baskets wait for a free tile");
    const int basketsBefore = baskets();
    r->actionButton->onClick.invoke();
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::MERGE)->rank, 2);
    // The rank has moved on but no basket has been added yet. Freeing exactly two tiles must then
    // bring exactly the two that are owed, within one frame.
    EXPECT_EQ(baskets(), basketsBefore);
    freeTiles(2);
    h.step();
    EXPECT_EQ(baskets(), basketsBefore + 2);

    // Past the table's last rank the row stays complete.
    EXPECT_EQ(r->rewardLabel->text, "All done. Well played!");
    EXPECT_FALSE(r->actionButton->interactable);
    EXPECT_FLOAT_EQ(r->fillImage->fillAmount, 1.0f);
}

TEST_F(MissionTest, CategoryWithoutMasterRowGetsNoRow) {
    // MERGE is listed before TAP on purpose, so that table order and screen order differ. The
    // table is in place before the screen is first opened, as the rows are built from it.
    MasterManager::missionMasterList = {mission(MissionCategory::MERGE, "Merge [p1] times", 4),
                                        mission(MissionCategory::TAP, "Tap [p1] times", 7)};
    canvas->show();
    ASSERT_EQ(canvas->nodeList.size(), 2u + QuestLogic::COUNT);
    // Rows follow the screen's category order, not the table's.
    EXPECT_EQ(row(0)->missionLabel->text, "Tap 7 times");
    EXPECT_EQ(row(1)->missionLabel->text, "Merge 4 times");
}

TEST_F(MissionTest, LookupsFindTheRankAndCreateRecordsOnce) {
    auto first = mission(MissionCategory::SHOP, "first", 1, 1);
    auto second = mission(MissionCategory::SHOP, "second", 2, 2);
    MasterManager::missionMasterList = {first, second};
    // Without a rank the lookup gives rank 1. A rank past the last one, or a category with no
    // rows, gives null.
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::SHOP), first);
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::SHOP, 2), second);
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::SHOP, 3), nullptr);
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::LV), nullptr);

    // With no records left, the next call has to create one.
    db->playerMissionDataList.clear();
    auto record = MissionLogic::getMissionData(MissionCategory::SHOP);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->category, MissionCategory::SHOP);
    EXPECT_EQ(record->rank, 0);
    // A record of rank r works toward the row of rank r + 1: rank 0 gives the first row, rank 1
    // the second.
    EXPECT_EQ(MissionLogic::getCurrentMission(MissionCategory::SHOP), first);
    record->rank = 1;
    EXPECT_EQ(MissionLogic::getCurrentMission(MissionCategory::SHOP), second);
    // The same object must come back, not a copy, so that writes such as the rank above reach the
    // stored record; the size check shows that no second one was added.
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::SHOP), record);
    EXPECT_EQ(db->playerMissionDataList.size(), 1u);
}

TEST_F(MissionTest, RowTextExpandsMarkupAndWritesTargetsWithoutTrailingZeros) {
    struct Case {
        const char* name;
        float target;
        const char* shown;
    };
    // Whole targets lose their decimals, 2.5 keeps its one, and a million is written out, not as
    // 1e+06. <c> turns into a comma and <br> into a line break. The last text has no [p1], so its
    // target of 9 appears nowhere.
    const Case cases[] = {
        {"Tap [p1] times", 3, "Tap 3 times"},
        {"Walk [p1] km", 2.5f, "Walk 2.5 km"},
        {"Tap [p1] times", 1000000, "Tap 1000000 times"},
        {"Just play<c> then rest<br>again", 9, "Just play, then rest\nagain"},
    };
    canvas->show();
    ASSERT_FALSE(canvas->nodeList.empty());
    MissionNode* r = row(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterManager::missionMasterList = {mission(MissionCategory::TAP, c.name, c.target)};
        // One row serves all cases: init gives it the new mission and render writes the text. The
        // table is replaced too, so the row and a lookup by category agree.
        r->init(MasterManager::missionMasterList.front());
        r->render();
        EXPECT_EQ(r->missionLabel->text, c.shown);
    }
}

TEST(MissionRecordTest, ClaimsAndProgressSurviveARestartAndOldSavesStartFromTheirCounts) {
    reliability::TempDir tmp;  // a folder of this run's own, removed at the end
    const std::string dir = (tmp.path() / "data").string();
    {
        // The inner block ends this harness before the second one starts on the same folder.
        GameHarness h({.dataDir = dir});
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        DatabaseManager* db = DatabaseManager::i();
        // A save from before missions were kept: counts in its records, no mission key.
        db->playerMissionDataList.clear();
        db->playerData->level = 7;
        // Levels 1 and 2 carry 3 and 6 purchases and 10 and 20 merges, which make the 9 and 30
        // expected below.
        for (int level : {1, 2}) {
            auto p = std::make_shared<PlayerAnimalData>();
            p->level = level;
            p->shopCount = level * 3;
            p->mergeCount = level * 10;
            db->playerAnimalDataList.push_back(p);
        }
        const std::map<MissionCategory, int> seeded{{MissionCategory::LV, 7},
                                                    {MissionCategory::SHOP, 9},
                                                    {MissionCategory::MERGE, 30},
                                                    {MissionCategory::TAP, 0},
                                                    {MissionCategory::RETENSION, 1}};
        // The records were cleared, so each call creates one and seeds it from the counts above;
        // those must be written first. Taps have no older count to start from and begin at 0.
        for (auto [category, progress] : seeded)
            EXPECT_EQ(MissionLogic::getMissionData(category)->progress, progress)
                << static_cast<int>(category);
        ASSERT_TRUE(MissionLogic::isReached(MissionCategory::MERGE));
        for (auto& ref : MapManager::i()->boxObjectList)  // room for its gift basket
            if (auto box = MapManager::getBoxData(ref.get()); box && box->boxType == BoxType::ANIMAL) {
                box->boxType = BoxType::BLANK;
                break;
            }
        // The claim raises the rank to 1 and leaves the progress at 30; both are looked for after
        // the restart.
        ASSERT_TRUE(MissionLogic::claim(MissionCategory::MERGE));
        MissionLogic::addProgress(MissionCategory::TAP, 12);
        // The claim and the taps must reach the data folder by the end of this block, since the
        // next harness has nothing else to read them from.
        h.step(70);
    }
    GameHarness h({.dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.step(2);
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::MERGE)->rank, 1);
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::MERGE)->progress, 30);
    // Old counts seed taps with 0, as seen above, so the 12 can only come from the stored record.
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::TAP)->progress, 12);
}

}  // namespace

// At text size 1.5 the GET buttons make room rather than shrink their word back: in every
// language the word is drawn at least 1.4 times its size at 1.0, inside the pill's straight
// part, and the button keeps clear of the progress bar beside it.
TEST(MissionButtonTest, GetButtonsGrowWithTheTextSizeInEveryLanguage) {
    for (const char* language : {"en", "ja", "ko", "zh-hans", "zh-hant", "fr", "de", "es", "it", "pt-BR"}) {
        SCOPED_TRACE(language);
        // Index 0 holds the size at scale 1.0 and index 1 the size at 1.5, each measured in a
        // fresh game.
        int sizeAt[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            GameHarness::Options o;
            o.language = language;
            GameHarness h(o);
            ASSERT_TRUE(h.start()) << h.error();
            h.step();
            DatabaseManager::i()->userConfigData->textScale = k == 0 ? 1.0f : 1.5f;
            // The scale is applied before the screen is shown, and two frames follow the opening
            // before the layout is measured.
            ComfortLogic::apply();
            auto* canvas = h.scene().findObjectOfType<MissionCanvas>(true);
            canvas->show();
            h.step(2);
            // Node 0 is a daily quest, as the quests come before the missions, so the button
            // measured is that of a quest row.
            engine::SceneNode* row = canvas->nodeList.at(0).get();
            engine::SceneNode* button = row->find("ActionButton");
            auto* label = button->find("Label")->getComponent<engine::Text>();
            auto fit = label->fit();
            auto glyphs = label->drawnBounds();
            auto box = engine::UiLayout::screenRect(*button);
            auto bar = engine::UiLayout::screenRect(*row->find("Bar"));
            // Each of the four results may be empty and is followed by pointer below, so all are
            // checked first.
            ASSERT_TRUE(fit && glyphs && box && bar);
            sizeAt[k] = fit->pixelSize;
            // A button 60 pixels high keeps 9 pixels free at each end.
            const float end = box->h * 0.15f;  // the rounded ends hold no letters
            EXPECT_GE(glyphs->x, box->x + end) << label->text;
            EXPECT_LE(glyphs->xMax(), box->xMax() - end) << label->text;
            EXPECT_GE(box->x, bar->xMax()) << "the button covers the bar";
        }
        // From 20 pixels at scale 1.0 the word must reach at least 28; full growth would be 30,
        // which leaves a little room for fitting.
        EXPECT_GE(sizeAt[1], sizeAt[0] * 1.4) << sizeAt[0] << " -> " << sizeAt[1];
    }
}

// A daily quest's done line ("Geschafft! Morgen gibt es neue Aufgaben") is far longer than a
// reward. Once one reads it, the rows' reward lines, which share one size, still keep near their
// size at text size 1.5 in every language and both window shapes: the line takes a second line
// instead of shrinking the whole group, and stays inside its row, clear of the bar and the button.
TEST(MissionRewardLineTest, ADoneQuestKeepsTheRewardLinesNearTheirSizeAtTextSizeOneAndAHalf) {
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{1280, 800}})
        for (const char* language :
             {"en", "ja", "ko", "zh-hans", "zh-hant", "fr", "de", "es", "it", "pt-BR"}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(w) + "x" + std::to_string(hgt));
            GameHarness::Options o;
            o.language = language;
            o.width = w;
            o.height = hgt;
            GameHarness h(o);
            ASSERT_TRUE(h.start()) << h.error();
            h.step();
            DatabaseManager::i()->userConfigData->textScale = 1.5f;
            ComfortLogic::apply();
            const auto quests = QuestLogic::today();
            ASSERT_FALSE(quests.empty());
            // Adding the whole target at once completes the quest, so the claim succeeds and the
            // first quest's row turns to its done line.
            QuestLogic::addProgress(quests[0].kind, quests[0].target);
            ASSERT_TRUE(QuestLogic::claim(0));
            auto* canvas = h.scene().findObjectOfType<MissionCanvas>(true);
            canvas->show();
            h.step(2);
            // Looked up while this harness is running, so the text is in the language under test.
            const std::string done = StringMasterManager::get("QUEST_DONE");
            // Without this flag the loop would also pass if no row had shown the done line at all.
            bool sawDone = false;
            for (const auto& ref : canvas->nodeList) {
                engine::SceneNode* row = ref.get();
                // Rows that are not on screen are left out, as they have no drawn text to measure.
                if (!row || !row->activeInHierarchy()) continue;
                auto* label = row->find("RewardLabel")->getComponent<engine::Text>();
                SCOPED_TRACE(label->text);
                sawDone = sawDone || label->text == done;
                auto fit = label->fit();
                auto glyphs = label->drawnBounds();
                auto box = engine::UiLayout::screenRect(*row);
                auto bar = engine::UiLayout::screenRect(*row->find("Bar"));
                auto button = engine::UiLayout::screenRect(*row->find("ActionButton"));
                ASSERT_TRUE(fit && glyphs && box && bar && button);
                // The size the layout asks for at 1.5, in pixels.
                const float wanted = static_cast<float>(label->fontSize) * engine::Text::sizeScale() *
                                     canvas->node()->getComponent<engine::Canvas>()->scaleFactor();
                // If font size, text scale and canvas factor were 20, 1.5 and 2, the wanted size
                // would be 60 pixels and the drawn one at least 54.
                EXPECT_GE(fit->pixelSize, 0.9f * wanted);
                EXPECT_FALSE(fit->overflow);
                // Two rectangles are apart when one lies wholly left, right, above or below the
                // other; touching edges count as apart. Text that wraps under the bar therefore
                // passes even though it shares the bar's width.
                auto apart = [&](const engine::Rect& r) {
                    return glyphs->xMax() <= r.x || glyphs->x >= r.xMax() || glyphs->yMax() <= r.y ||
                           glyphs->y >= r.yMax();
                };
                EXPECT_TRUE(apart(*bar)) << "on the bar";
                EXPECT_TRUE(apart(*button)) << "on the button";
                EXPECT_LE(glyphs->yMax(), box->yMax());
                EXPECT_GE(glyphs->x, box->x);
            }
            EXPECT_TRUE(sawDone);
        }
}
