/*
 * Claims gold and baskets, sells a dog and shares text in a running test game, then compares what
 * the screen shows with what the player data holds. The data changes at the moment of the press,
 * while the flight layer holds the display back, so the tests read the data straight after a press
 * and the screen a few steps later. The tests boot their own game per case through the fixture,
 * which also swaps the shared mission list and puts it back. Positions are compared in screen
 * coordinates with a tolerance, since the flying pieces are caught in motion.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

#include "core/BasketData.hpp"
#include "items/EffectManager.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ClaimFlight.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/MainOptionMenuCanvas.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"
#include "ui/QuestLogic.hpp"
#include "ui/Toast.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;
using UIModule::ClaimFlight;
using UIModule::DailyGiftCanvas;

namespace {

// One day at 10,000,000 ticks a second: 86,400 x 10,000,000 = 864,000,000,000. It is taken
// straight off a stored date's tick count.
constexpr int64_t DAY_TICKS = 864'000'000'000;

// Both targets are 5, so a mission made here is reached by a progress of 5 whichever of the two
// the game reads.
std::shared_ptr<const MissionMaster> mission(MissionCategory c, MissionRewardType reward, float value) {
    auto m = std::make_shared<MissionMaster>();
    m->category = c;
    m->mission_name = "Tap [p1] times";
    m->target_value_base = 5;
    m->target_value_tuto = 5;
    m->rank = 1;
    m->reward_type = reward;
    m->reward_value = value;
    return m;
}

// Shown copies of a piece of the flight layer ("Coin", "Basket", "Amount").
std::vector<engine::SceneNode*> shown(const char* name) {
    // The pointers belong to the flight layer's node, so they hold only while it keeps those
    // children. Without a flight layer the list is empty, which reads the same as nothing flying.
    std::vector<engine::SceneNode*> out;
    if (ClaimFlight* f = ClaimFlight::i())
        for (const auto& c : f->node()->children())
            if (c->name == name && c->activeSelf()) out.push_back(c.get());
    return out;
}

// The middle of the node's screen rectangle: x 100 and width 40 give 120. A node without a
// rectangle gives (-1, -1) instead of failing.
engine::Vec2 centre(const engine::SceneNode& n) {
    auto r = engine::UiLayout::screenRect(n);
    return r ? engine::Vec2{r->x + r->w / 2, r->y + r->h / 2} : engine::Vec2{-1, -1};
}

// Straight-line distance, so both points must be in the same screen coordinates.
float distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class ClaimFeedbackTest : public MergeFixture {
protected:
    // The mission list is static and outlives a test, so the loaded one is kept here while a test
    // puts its own in its place.
    decltype(MasterManager::missionMasterList) shipped;

    // The load has to come before the copy, or the list put back at the end would not be the
    // loaded one.
    void SetUp() override {
        MergeFixture::SetUp();
        MasterManager::load();
        shipped = MasterManager::missionMasterList;
    }
    void TearDown() override {
        MasterManager::missionMasterList = shipped;
        MergeFixture::TearDown();
    }

public:  // for the claim cases below
    // Each case on a board of its own: no records or store keys left by the last one.
    void bootFresh(const Board& b) {
        // The running game is let go before its folder is deleted, so nothing it writes on its way
        // out is left for the next boot to read.
        h.reset();
        std::filesystem::remove_all(dir);
        boot(b);
    }

    // Reads the label as drawn, which lags behind gold() while a flight withholds part of the
    // amount.
    std::string pill() {
        return h->find("/UIManager/Wrapper/Top/GoldBack/GoldLabel")->getComponent<engine::Text>()->text;
    }
    engine::SceneNode* pillCoin() { return h->find("/UIManager/Wrapper/Top/GoldBack/Coin"); }
    double gold() const { return db->playerData->gold; }

    // A gold mission (TAP) and a basket mission (MERGE), both reached.
    void reachMissions() {
        // Two missions replace the whole list, so the rows pressed in the tests have known
        // rewards: Node1 pays the gold and Node4 the basket.
        MasterManager::missionMasterList = {mission(MissionCategory::TAP, MissionRewardType::GOLD, 3),
                                            mission(MissionCategory::MERGE, MissionRewardType::BASKET, 1)};
        // Exactly the target of 5 set by mission(), the least that reaches it.
        MissionLogic::addProgress(MissionCategory::TAP, 5);
        MissionLogic::addProgress(MissionCategory::MERGE, 5);
        // The Quest0 row may show any of these kinds, so they are all pushed far along and the row
        // can be claimed whichever it is.
        for (auto k : {QuestLogic::Kind::MERGE, QuestLogic::Kind::OPEN_BASKETS, QuestLogic::Kind::BUY,
                       QuestLogic::Kind::MINI_GAME, QuestLogic::Kind::TAP})
            QuestLogic::addProgress(k, 1000);
    }
    // The list is stepped once after it is shown, before a test looks up the buttons of its rows.
    MissionCanvas* openMissions() {
        auto* canvas = h->scene().findObjectOfType<MissionCanvas>(true);
        canvas->show();
        h->step();
        return canvas;
    }
    engine::SceneNode* getButton(const std::string& row) {
        return h->find("/MissionCanvas/Wrapper/ItemMenuPanel/ScrollView/Content/" + row + "/ActionButton");
    }
    // Needs a gift record dated today, since the date is moved back by one day from whatever is
    // stored. Call it once per boot: a second call would put the last claim two days back and
    // break the streak.
    DailyGiftCanvas* openGift(int lastDay) {
        // Yesterday's claim was day `lastDay`: today pays the next one.
        db->dailyGiftData->day = lastDay;
        db->dailyGiftData->lastClaimDate.ticks -= DAY_TICKS;
        auto* canvas = h->scene().findObjectOfType<DailyGiftCanvas>(true);
        canvas->show();
        h->step();
        return canvas;
    }
};

}  // namespace

// Each claim: the pill keeps the old amount while the coins fly, the amount is written once,
// the coins travel toward the pill, and the pill ends on the player's real gold.
TEST_F(ClaimFeedbackTest, EachClaimFliesItsGoldIntoThePillWhichCountsUpToTheRealGold) {
    struct Case {
        const char* what;
        // Takes the fixture by reference to its base class. The test body is a class derived from
        // it and can't reach protected members through such a reference, which is why the helpers
        // are public.
        std::function<engine::SceneNode*(ClaimFeedbackTest&)> claim;  // returns the pressed button
    };
    const std::vector<Case> cases{
        {"daily gift (a gold day)",
         [](ClaimFeedbackTest& t) {
             // Day 2 as the last claim makes today day 3, which pays gold and no baskets.
             auto* canvas = t.openGift(2);
             engine::SceneNode* b = canvas->node()->find("Wrapper/Panel/ClaimButton");
             canvas->onClickButton(b);
             return b;
         }},
        {"mission GET",
         [](ClaimFeedbackTest& t) {
             t.reachMissions();
             t.openMissions();
             engine::SceneNode* b = t.getButton("Node1");
             b->getComponent<engine::Button>()->onClick.invoke();
             return b;
         }},
        {"daily quest GET",
         [](ClaimFeedbackTest& t) {
             t.reachMissions();
             t.openMissions();
             engine::SceneNode* b = t.getButton("Quest0");
             b->getComponent<engine::Button>()->onClick.invoke();
             return b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b;  // no dogs: nothing else changes the gold meanwhile
        bootFresh(b);
        h->step();
        const double before = gold();
        const std::string pillBefore = pill();
        engine::SceneNode* button = c.claim(*this);
        // Read with no step in between, so the difference is the claim's own gold. It also shows
        // that the player data is paid at once and only the display waits.
        const double paid = gold() - before;
        ASSERT_GT(paid, 0);
        // Both ends are measured before the game steps again, while the button still stands where
        // it was pressed.
        const engine::Vec2 from = centre(*button), to = centre(*pillCoin());
        // Enough steps for the flight to start, too few for a coin to arrive.
        h->step(3);
        EXPECT_EQ(pill(), pillBefore) << "the pill counted the gold before any coin arrived";
        auto amounts = shown("Amount");
        ASSERT_EQ(amounts.size(), 1u);
        EXPECT_EQ(amounts[0]->find("Label")->getComponent<engine::Text>()->text,
                  "+" + BoxItemModule::EffectManager::popText(paid));
        auto coins = shown("Coin");
        ASSERT_FALSE(coins.empty());
        // The coin's first distance from the pill is the yardstick for its progress. The next
        // check makes sure that it set out from the button and not from somewhere else.
        const float startGap = distance(centre(*coins[0]), to);
        EXPECT_LT(distance(centre(*coins[0]), from), 40.0f);
        // After a further 60% of the flight the same coin must have closed over 30% of the gap:
        // from 300 away it has to be nearer than 210. It is still short of the pill, so the label
        // must not have moved.
        h->advance(ClaimFlight::FLY * 0.6);
        EXPECT_LT(distance(centre(*coins[0]), to), startGap * 0.7f) << "the coin did not head for the pill";
        EXPECT_EQ(pill(), pillBefore);
        bool between = false;
        // Watches the withheld gold run down to 0. With 90 paid, a run of 90, 60, 30, 0 sets the
        // flag at 60, while a jump from 90 to 0 never does. The limit of 120 steps ends the loop
        // if the gold is never released.
        for (int i = 0; i < 120 && ClaimFlight::withheldGold() > 0; ++i) {
            h->step();
            between = between || (ClaimFlight::withheldGold() > 0 && ClaimFlight::withheldGold() < paid);
        }
        EXPECT_TRUE(between) << "the pill jumped instead of counting up";
        // Gives the label one more step to be written after the withheld gold has reached 0.
        h->step();
        EXPECT_EQ(pill(), GoldLogic::getGoldStr(gold()));
        h->advance(1);
        EXPECT_TRUE(shown("Coin").empty() && shown("Amount").empty());
    }
}

// A basket is put on its tile (and saved) at once, but shows there only when its flight lands,
// after the screen over the board has gone; one that finds no room flies to the drop bar.
TEST_F(ClaimFeedbackTest, AClaimedBasketLandsOnItsTileInViewAndAHeldOneGoesToTheDropBar) {
    // The same claim is played twice, first with room for the basket and then without.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full board" : "free tiles");
        Board b;
        if (full)
            for (int tile = 2; tile <= 9; ++tile) b.animals[tile] = 1;
        bootFresh(b);
        reachMissions();
        MissionCanvas* canvas = openMissions();
        // Counted before the press, so that a new record can be told from the ones the board began
        // with.
        const size_t items = db->boxItemDataList.size();
        getButton("Node4")->getComponent<engine::Button>()->onClick.invoke();
        EXPECT_FALSE(canvas->isShowing()) << "the list stayed over the board";
        if (full) {
            // With no free tile there is no record yet, so the flight is the only thing that shows
            // the claim.
            EXPECT_EQ(db->boxItemDataList.size(), items);
            h->step(2);
            ASSERT_EQ(shown("Basket").size(), 1u);
            const engine::Vec2 egg = centre(*h->find("/UIManager/Wrapper/Top/SpawnBar/Egg"));
            // Stops at about nine tenths of the way: close enough to tell the target, too early
            // for the piece to have been hidden on landing.
            h->advance(ClaimFlight::FLY * 0.9);
            auto flying = shown("Basket");
            ASSERT_EQ(flying.size(), 1u);
            EXPECT_LT(distance(centre(*flying[0]), egg), 60.0f);
            continue;
        }
        ASSERT_EQ(db->boxItemDataList.size(), items + 1);  // recorded at once
        // The new record is expected at the end of the list. The cast fails if that last item is
        // no basket.
        auto record = std::dynamic_pointer_cast<BasketData>(db->boxItemDataList.back());
        ASSERT_TRUE(record);
        engine::SceneNode* basket = objectOn(record->boxMasterId);
        ASSERT_NE(basket, nullptr);
        // The tile lies in the world and the flying piece in the UI, so the tile's position is
        // turned into screen coordinates before the two are compared.
        const engine::Vec2 tileAt = engine::Camera::main()->worldToScreenPoint(basket->position()).xy();
        h->step(2);
        EXPECT_FALSE(basket->activeSelf()) << "the basket showed before its flight landed";
        ASSERT_EQ(shown("Basket").size(), 1u);
        h->advance(ClaimFlight::FLY * 0.9);
        ASSERT_EQ(shown("Basket").size(), 1u);
        EXPECT_LT(distance(centre(*shown("Basket")[0]), tileAt), 60.0f);
        // Together with the 0.9 above this makes 1.2 flight times, so the landing is surely past:
        // the flying piece goes and the real basket appears.
        h->advance(ClaimFlight::FLY * 0.3);
        EXPECT_TRUE(basket->activeSelf());
        EXPECT_TRUE(shown("Basket").empty());
    }
}

// While a dog is dragged the strip shows what it would fetch; let go on the strip, that is what
// the sale pays, written where it was let go and flown to the pill.
TEST_F(ClaimFeedbackTest, TheStripShowsTheDraggedDogsPriceAndTheSaleWritesItWhereItWasLetGo) {
    // Two levels, so a fixed price on the strip could not pass for both.
    for (int level : {1, 7}) {
        SCOPED_TRACE(level);
        Board b;
        b.animals = {{2, level}};
        bootFresh(b);
        auto* strip = MainOptionMenuCanvas::i();
        ASSERT_NE(strip, nullptr);
        press(worldOf(2));
        moveTo(worldOf(2), sellPoint(), 1.4f);  // the strip shows after a second of dragging
        ASSERT_TRUE(strip->sellWrapper->activeSelf());
        // Price, gold and position are all taken while the dog is still held. The sale removes the
        // dog, so its position can't be asked for afterwards.
        const std::string price = strip->sellWrapper->find("Price")->getComponent<engine::Text>()->text;
        const double before = gold();
        const engine::Vec2 letGo = engine::Camera::main()->worldToScreenPoint(objectOn(2)->position()).xy();
        release();
        const double paid = gold() - before;
        ASSERT_GT(paid, 0);
        EXPECT_EQ(price, "+" + GoldLogic::getGoldStr(paid));
        EXPECT_EQ(animalOn(2), nullptr);
        auto amounts = shown("Amount");
        ASSERT_EQ(amounts.size(), 1u);
        // The flying amount is written with popText, the strip and the pill with getGoldStr, so
        // each is compared through its own formatter.
        EXPECT_EQ(amounts[0]->find("Label")->getComponent<engine::Text>()->text,
                  "+" + BoxItemModule::EffectManager::popText(paid));
        EXPECT_LT(distance(centre(*amounts[0]), letGo), 40.0f);
        EXPECT_TRUE(strip->sellWrapper->activeSelf()) << "the strip went before its sale was read";
        EXPECT_EQ(strip->sellWrapper->find("Price")->getComponent<engine::Text>()->text, price);
        EXPECT_FALSE(shown("Coin").empty());
        // Two seconds cover both the strip's stay after the sale and the coins' flight, so the
        // pill must show the full gold by now.
        h->advance(2);
        EXPECT_FALSE(strip->sellWrapper->activeSelf());
        EXPECT_EQ(pill(), GoldLogic::getGoldStr(gold()));
    }
}

// Share says what became of the text: copied where there is a clipboard, and plainly not where
// there is none (the headless run has no video, so no clipboard).
TEST_F(ClaimFeedbackTest, ShareSaysWhetherItCopiedTheText) {
    for (bool clipboard : {false, true}) {
        SCOPED_TRACE(clipboard ? "with a clipboard" : "without one");
        Board b;
        bootFresh(b);
        const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // Copied into a string because the hint's text belongs to SDL and may be gone once the
        // hint is set again. An unset hint comes back as null, which a string can't be built from.
        const std::string oldDriver = driver ? driver : "";
        if (clipboard) {
            // SDL picks its video driver when the subsystem starts, so the hint has to come first.
            // The dummy driver opens no real window but still gives SDL a clipboard.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        auto* settings = h->scene().findObjectOfType<UISettingCanvas>(true);
        settings->show();
        h->step();
        EXPECT_EQ(UIModule::Toast::showing(), "");
        settings->onClickButton(settings->node()->find("Wrapper/MenuPanel/ShareButton"));
        h->step();
        const std::string said = UIModule::Toast::showing();
        if (clipboard) {
            EXPECT_EQ(said, StringWrapper::get("Copied to the clipboard", "SHARE_COPIED"));
            // Must be read while video is still up. SDL hands over a copy that the caller frees
            // with SDL_free.
            char* text = SDL_GetClipboardText();
            EXPECT_NE(std::string(text).find("Snoutville Stars"), std::string::npos);
            SDL_free(text);
            // Balances the SDL_InitSubSystem above, so later tests run without video again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_VIDEODRIVER, oldDriver.c_str());
        } else {
            EXPECT_EQ(said, StringWrapper::get("Couldn't reach the clipboard", "SHARE_NOT_COPIED"));
        }
        // Just past the toast's life, so it is gone and the next round starts with none showing.
        h->advance(UIModule::Toast::LIFE + 0.1);
        EXPECT_EQ(UIModule::Toast::showing(), "");
    }
}
