/*
 * Drives the animal shop inside a started game and checks rows, prices, purchases, video offers
 * and closing. The fixture boots the scene, presses the skip button and sells a few animals so
 * that purchases have free tiles. Tests then write level and gold straight into the player data,
 * re-render the list, press a row's buttons and compare gold, stored bags, purchase counts and the
 * row's balloon. Game state sits in singletons shared by the whole scene, so the order of cases
 * within one test matters, and ad state is reset before and after each test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <vector>
#include "platform/log/Log.hpp"

#include <memory>
#include <string>

#include "board/Box.hpp"
#include "board/MapManager.hpp"
#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "game/TimerManager.hpp"
#include "items/Animal.hpp"
#include "master/MasterManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/ADService.hpp"
#include "support/GameHarness.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIAnimalShopNode.hpp"

using namespace Tumblepaw;
using UIModule::UIAnimalShopCanvas;
using UIModule::UIAnimalShopNode;

namespace {

// The real game scene, tutorial closed, with the player's level set by each test.
class ShopTest : public ::testing::Test {
protected:
    GameHarness h;
    // Both pointers are borrowed from the running game and are set only once SetUp has started it;
    // the fixture doesn't own them.
    DatabaseManager* db = nullptr;
    UIAnimalShopCanvas* shop = nullptr;

    void SetUp() override {
        engine::AdNetwork::reset();
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        // The button may be missing, so both lookups are tested; the step after the click lets the
        // game react before the shop is looked up.
        if (auto* skip = h.find("**/SkipButton"))
            if (auto* b = skip->getComponent<engine::Button>()) b->onClick.invoke();
        h.step();
        db = DatabaseManager::i();
        shop = UIAnimalShopCanvas::find();
        ASSERT_TRUE(db && shop);
        // One row per animal master is what lets row() turn a level into an index.
        ASSERT_EQ(shop->nodeList.size(), MasterManager::animalMasterList.size());
        // A new game starts with every open tile taken; make room for a few bags.
        for (int k = 0; k < 4; ++k) sellOne();
        ASSERT_FALSE(MapManager::i()->isFull());
    }
    // Frees one tile by selling the first animal found. With no animal on the board it does
    // nothing, which SetUp would notice through its check for a full board.
    void sellOne() {
        for (auto& item : MapManager::i()->boxItemList)
            if (auto* a = item ? item->getComponent<BoxItemModule::Animal>() : nullptr) {
                a->sell();
                h.step();
                // Leaves at once because the sale and the frame step can change the list being
                // walked; going on would use a stale iterator.
                return;
            }
    }
    // A forced reward or a presenter set by one test would otherwise reach the next, and the
    // presenter refers to a local variable of its test.
    void TearDown() override { engine::AdNetwork::reset(); }

    void setLevel(int level) {
        db->playerData->level = level;
        // Writing the level directly doesn't redraw anything here, so the rows are rendered by
        // hand to match it.
        shop->renderList();
    }
    // Levels count from 1 and the list from 0, so level 3 is index 2. Callers must pass a level
    // between 1 and the number of rows.
    UIAnimalShopNode* row(int level) {
        return shop->nodeList[size_t(level - 1)]->getComponent<UIAnimalShopNode>();
    }
    UIAnimalShopNode* preview() { return shop->nextNode->getComponent<UIAnimalShopNode>(); }
    static std::string text(UIAnimalShopNode* r, const char* child) {
        return r->node()->find(child)->getComponent<engine::Text>()->text;
    }
    static bool active(engine::Button* b) { return b->node()->activeSelf(); }
    // Counts in the stored box data, not in the scene. The cast yields null for empty entries and
    // for other kinds of box, and the type check then drops baskets that didn't come from the
    // shop.
    int shopBags() const {
        int n = 0;
        for (auto& item : db->boxItemDataList)
            if (auto* b = dynamic_cast<BasketData*>(item.get()); b && b->basketType == BasketType::SHOPBAG)
                ++n;
        return n;
    }
    // The words sit in the balloon's first child and are read only while the balloon is active, so
    // text left from an earlier purchase isn't taken for a fresh answer.
    std::string balloon(UIAnimalShopNode* r) {
        engine::SceneNode* f = r->node()->find("Fukidashi");
        return f->activeSelf() ? f->child(0)->getComponent<engine::Text>()->text : "";
    }
    // Puts the lowest listed animal on each blank tile; these are animals, not bags, so shopBags()
    // stays the same. A failed assertion here ends only this helper, not the calling test.
    void fillBoard() {
        for (auto& tile : MapManager::i()->getBlankList())
            MapManager::i()->createAnimal(tile->getComponent<BoxModule::Box>()->boxData,
                                          MasterManager::animalMasterList.front());
        ASSERT_TRUE(MapManager::i()->isFull());
    }
};

TEST_F(ShopTest, RowsAtLevelTenShowPricesAndButtonsByAvailability) {
    db->playerData->gold = 1e12;
    setLevel(10);
    for (int level = 1; level <= int(shop->nodeList.size()); ++level) {
        SCOPED_TRACE(level);
        UIAnimalShopNode* r = row(level);
        ASSERT_EQ(r->node()->activeSelf(), level <= 10);
        if (level > 10) continue;
        EXPECT_EQ(r->titleLabel->text, fmt::format("LEVEL {:02d}", level));
        // A row goes on sale when the player is four levels above it: at player level 10 that is
        // level 6, since 6 + 4 = 10, while level 7 waits for 11.
        const bool sale = level <= 6;
        // A row on sale carries its price on the button; a locked one hides the amount behind
        // question marks in a separate label.
        EXPECT_EQ(text(r, sale ? UIAnimalShopNode::BUTTON_PRICE : "PriceLabel"),
                  sale ? GoldLogic::getGoldStr(r->getShopGold()) : "?????");
        // A locked row says when it opens: level 7 at player level 11, and so on.
        engine::SceneNode* caption = r->node()->find("LockCaption");
        EXPECT_EQ(caption->activeSelf(), !sale);
        if (!sale) {
            EXPECT_EQ(text(r, "LockCaption"), "Unlocks at level " + std::to_string(level + 4));
        }
        EXPECT_EQ(active(r->actionButton.get()), sale);
        // Of the six rows on sale only the upper three, 4 to 6, also offer a video.
        EXPECT_EQ(active(r->movieButton.get()), level >= 4 && level <= 6);
    }
    EXPECT_EQ(text(row(7), "TitleLabel"), "LEVEL 07");
    EXPECT_EQ(row(7)->levelNumber->text, "07") << "the badge on the picture";
    EXPECT_TRUE(shop->nextNode->activeSelf());
    // Being the last child puts the preview after all the rows in the scrolled list.
    EXPECT_EQ(shop->nextNode->siblingIndex(), shop->scrollContent->childCount() - 1);
    EXPECT_FALSE(preview()->isWaitForUpdate);
    // The preview names its level once: in the title, with no second tag saying it again.
    EXPECT_EQ(text(preview(), "TitleLabel"), "LEVEL 11");
    EXPECT_FALSE(preview()->node()->find("LevelLabel")->activeSelf());
}

// At the top no row promises a level the table doesn't have: no preview of a next one, and the
// levels the shop never sells say how they are reached.
TEST_F(ShopTest, AtTheTopNothingPromisesALevelThatDoesNotExist) {
    const auto& masters = MasterManager::animalMasterList;
    const int top = masters.back()->level;
    setLevel(top);
    EXPECT_FALSE(shop->nextNode->activeSelf());
    // The top four levels would open at top + 1 to top + 4, which the table doesn't have, so they
    // are never for sale.
    for (int level = top - 3; level <= top; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(text(row(level), "LockCaption"), "Not sold: merge to get it");
    }
    EXPECT_FALSE(row(top - 4)->node()->find("LockCaption")->activeSelf()) << "on sale";
    // The player is now one level below the row being read, and its caption names the last
    // existing level: (top - 4) + 4 = top.
    setLevel(top - 5);
    EXPECT_EQ(text(row(top - 4), "LockCaption"), "Unlocks at level " + std::to_string(top));
}

TEST_F(ShopTest, BuyingTwiceChargesTheRaisedPriceAndPlacesTwoBags) {
    setLevel(10);
    UIAnimalShopNode* r = row(2);
    const double first = r->getShopGold();
    // The price depends on how often the animal was bought, so a count of 1 gives what the second
    // purchase should cost.
    const double second = GoldLogic::makeShopGold(r->animalMaster->shop_gold, 1);
    ASSERT_GT(second, first);
    // Exactly enough for both purchases: any other charge would leave a balance different from the
    // second price and then from zero.
    db->playerData->gold = first + second;
    const int bags = shopBags();
    std::vector<std::string> log;
    // The capture writes into a local vector and must be detached before the test returns. The
    // checks in between are all non-fatal, so a failure can't skip the detaching.
    engine::log::captureInto(&log);

    r->onClickActionButton();
    EXPECT_EQ(balloon(r), "Thanks!");
    EXPECT_DOUBLE_EQ(db->playerData->gold, second);
    EXPECT_DOUBLE_EQ(r->getShopGold(), second);
    // A second purchase within the same frame is refused, so the frame has to move on first.
    h.step();
    r->onClickActionButton();
    EXPECT_DOUBLE_EQ(db->playerData->gold, 0);
    EXPECT_EQ(shopBags(), bags + 2);
    EXPECT_EQ(AnimalLogic::getPlayerAnimalData(2)->shopCount, 2);
    EXPECT_FALSE(r->actionButton->interactable);  // nothing left to pay with
    engine::log::captureInto(nullptr);
    auto sent = [&](const std::string& event) {
        // Compares whole log lines, so an event with anything added to its name would not be
        // counted.
        return std::count(log.begin(), log.end(), "info: ANALYTICS_EVENT: " + event);
    };
    EXPECT_EQ(sent("FIRST_BUY"), 1);  // only the first purchase ever
    EXPECT_EQ(sent("SHOP_BUY"), 2);

    h.advance(1.1);  // the balloon fades out by itself
    EXPECT_EQ(balloon(r), "");
}

// The price on the buy button is what pressing it spends, purchase after purchase, and the
// "Thanks!" it answers with stands clear of the row's title and of the buttons.
TEST_F(ShopTest, TheBuyButtonShowsWhatItSpendsAndItsThanksLeaveTheTitleClear) {
    setLevel(10);
    shop->show();
    // Bounds on the screen are compared below, so the shop has to be open and settled first.
    h.advance(0.5);
    db->playerData->gold = 1e9;
    // Level 1 has only the buy button, level 4 has the video button beside it, so the balloon is
    // tested against both layouts.
    for (int level : {1, 4}) {
        SCOPED_TRACE(level);
        UIAnimalShopNode* r = row(level);
        engine::SceneNode* price = r->node()->find(UIAnimalShopNode::BUTTON_PRICE);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->parent(), r->actionButton->node()) << "the price stands on the button";
        for (int buy = 0; buy < 2; ++buy) {  // the fixture made room for four bags
            // Starts a new frame before each purchase, so the one-per-frame rule doesn't refuse it
            // and the label has caught up with the raised price.
            h.step();
            const std::string shown = price->getComponent<engine::Text>()->text;
            const double before = db->playerData->gold;
            r->actionButton->onClick.invoke();
            // The amount spent is taken from the change in gold and formatted like the label, so a
            // wrong label and a wrong charge both show up.
            EXPECT_EQ(shown, GoldLogic::getGoldStr(before - db->playerData->gold)) << "purchase " << buy;
        }
        h.step();
        engine::SceneNode* thanks = r->node()->find("Fukidashi");
        ASSERT_TRUE(thanks->activeInHierarchy());
        const engine::Rect balloon = engine::UiLayout::frame(*thanks)->screenBounds();
        auto clear = [&](const engine::Rect& other) {
            engine::Rect both = engine::Rect::intersect(balloon, other);
            // An overlap without width or height is none, so rectangles that merely touch count as
            // clear.
            return both.w <= 0 || both.h <= 0;
        };
        EXPECT_TRUE(clear(*r->titleLabel->drawnBounds())) << "the title";
        for (engine::Button* b : {r->actionButton.get(), r->movieButton.get()}) {
            if (b->node()->activeInHierarchy()) {
                EXPECT_TRUE(clear(engine::UiLayout::frame(*b->node())->screenBounds())) << b->node()->name;
            }
        }
    }
}

TEST_F(ShopTest, RefusedPurchasesTakeNoGoldAndPlaceNoBag) {
    // Each case names one reason for refusal, and its last field is what the balloon should say
    // afterwards.
    struct Case {
        const char* name;
        bool full;
        bool poor;
        bool twiceInOneFrame;
        const char* balloon;
    } cases[] = {
        // The full board goes last: it stays full.
        {"not enough gold", false, true, false, ""},
        {"second buy in one frame", false, false, true, "Full..."},
        {"full board", true, false, false, "Full..."},
    };
    setLevel(10);
    UIAnimalShopNode* r = row(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.step();
        const double price = r->getShopGold();
        // One coin short for the poor case; otherwise three times the price, so that gold isn't
        // the reason for the refusal.
        db->playerData->gold = c.poor ? price - 1 : price * 3;
        if (c.full) fillBoard();
        // The first click happens before the reference values are read, so its own charge, bag and
        // count are included in them and only the second click has to change nothing.
        if (c.twiceInOneFrame) r->onClickActionButton();
        const double gold = db->playerData->gold;
        const int bags = shopBags();
        const int count = AnimalLogic::getPlayerAnimalData(3)->shopCount;
        r->onClickActionButton();
        EXPECT_DOUBLE_EQ(db->playerData->gold, gold);
        EXPECT_EQ(shopBags(), bags);
        EXPECT_EQ(AnimalLogic::getPlayerAnimalData(3)->shopCount, count);
        EXPECT_EQ(balloon(r), c.balloon);
    }
    // A video offer on the full board gives the same balloon and asks for no video.
    row(5)->onClickMovieButton();
    // Relies on the board still being full from the last case; level 5 is one of the rows with a
    // video offer.
    EXPECT_EQ(balloon(row(5)), "Full...");
    EXPECT_FALSE(engine::AdNetwork::showing());
}

// The bag is the video's reward: drops that fill the board while it plays only make it wait for a
// free tile, and the screen says so.
TEST_F(ShopTest, AVideoGivesAFreeBagAndStartsTheWait) {
    // Both passes run in the same game, so held bags and the last reward date are cleared at the
    // start; otherwise the wait begun by the first pass would hide the video button in the second.
    for (bool fillsMeanwhile : {false, true}) {
        SCOPED_TRACE(fillsMeanwhile ? "board filled during the video" : "room on the board");
        MiniGameManager::clearHeldShopBags();
        setLevel(10);
        AnimalLogic::getPlayerAnimalData(5)->lastShopRewardDate = {0, engine::DateTime::Kind::Local};
        shop->renderList();
        engine::AdNetwork::forceReward(engine::RewardOutcome::Watched);
        QuillonAD::ADService::Instance()->init();
        std::function<void()> close;
        // The presenter keeps the closing callback instead of calling it, so the test decides how
        // long the video plays and can fill the board meanwhile. It refers to this pass's
        // variable, and each pass installs its own.
        engine::AdNetwork::setPresenter(
            [&](engine::AdFormat, std::function<void()> closed) { close = closed; });
        UIAnimalShopNode* r = row(5);
        ASSERT_TRUE(active(r->movieButton.get()));
        // With no gold at all, a bag that arrives can't have been paid for.
        db->playerData->gold = 0;
        const int bags = shopBags(), rewards = db->userConfigData->rewardCount;
        r->onClickMovieButton();
        h.step();
        ASSERT_TRUE(close);
        if (fillsMeanwhile) fillBoard();
        close();
        h.advance(5);
        // The reward counts as given in both passes, even when its bag still has to wait for a
        // tile.
        EXPECT_EQ(db->userConfigData->rewardCount, rewards + 1);
        EXPECT_EQ(AnimalLogic::getPlayerAnimalData(5)->shopCount, 0);  // free animals keep the price
        EXPECT_FALSE(AnimalLogic::canGetByMovie(5));
        EXPECT_FALSE(active(r->movieButton.get()));
        if (!fillsMeanwhile) {
            EXPECT_EQ(shopBags(), bags + 1);
            continue;
        }
        EXPECT_EQ(shopBags(), bags);
        // Held bags are kept as a list of animal levels, here the single level 5.
        EXPECT_EQ(MiniGameManager::heldShopBags(), std::vector<int>{5});
        auto* dialogs = UIModule::DialogManager::i();
        ASSERT_TRUE(dialogs && dialogs->dialogCanvas);
        std::vector<engine::Text*> texts;
        // Gathers the texts of the whole dialog canvas, so the check depends on the wording and
        // not on which label carries it.
        dialogs->dialogCanvas->getComponentsInChildren<engine::Text>(texts);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](engine::Text* t) {
            return t->text.find("your bag lands on the first tile") != std::string::npos;
        }));
        // Frees one tile; the frames that follow let the game move the held bag onto it and empty
        // the waiting list.
        sellOne();
        h.step(2);
        EXPECT_EQ(shopBags(), bags + 1);
        EXPECT_TRUE(MiniGameManager::heldShopBags().empty());
    }
}

TEST_F(ShopTest, OpenShopStopsDropsAndClosingMayShowAnInterstitial) {
    TimerManager* timer = TimerManager::i();
    auto* ads = QuillonAD::ADService::Instance();
    struct Case {
        bool noAds;
        bool asksForAd;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noAds);
        // A date of now puts the player inside the ad-free period, while zero ticks leaves it long
        // past.
        db->userOptionData->noAdsFreeDate =
            c.noAds ? Quillon::DateUtil::getNow() : engine::DateTime{0, engine::DateTime::Kind::Local};
        shop->show();
        EXPECT_TRUE(shop->isShowing());
        EXPECT_TRUE(timer->stopped);
        // One past the span makes an interstitial due, so only the ad-free period can hold it
        // back.
        ads->ad_time = QuillonAD::ADService::INTERSTITIAL_SPAN + 1;
        shop->hide();
        EXPECT_FALSE(timer->stopped);  // at the start of the close animation
        EXPECT_TRUE(shop->isShowing());
        // Asking for an ad restarts the counter near zero; in the ad-free case it keeps the large
        // value set above.
        EXPECT_EQ(ads->ad_time < 1, c.asksForAd);
        h.advance(0.4);
        EXPECT_FALSE(shop->isShowing());
    }
}

TEST_F(ShopTest, TheHudShopButtonOpensTheShop) {
    // Presses the real button in the scene instead of calling show(), so the wiring between the
    // two is tested as well.
    h.find("**/ShopButton")->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(shop->isShowing());
}

TEST_F(ShopTest, ARowIconOpensItsDexCard) {
    setLevel(10);
    row(3)->onClickAnimalIcon();
    DexCanvas* dex = DexCanvas::find();
    ASSERT_TRUE(dex->isShowing());
    // The card must show the animal of the row that was pressed, not merely open.
    EXPECT_EQ(dex->animalMaster->level, 3);
}

}  // namespace
