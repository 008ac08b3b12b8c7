/*
 * Ends the game while a roulette's result screen is open and checks that later starts pay the
 * prize exactly once. Each case runs three harnesses in turn on one temporary data directory, so
 * only what was saved there passes from one to the next. The first plays a round up to the result
 * and notes the prize and the balance without it; destroying that harness is the shutdown. The
 * other two must both show the same total, which proves that the prize arrives and that it isn't
 * paid again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/BasketData.hpp"
#include "core/BoxType.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Animal.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiLayout.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "services/ADService.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;
using Menu = UIModule::MiniGameMenuCanvas;

namespace {

// Presses and releases at the node's centre with a frame after each, so that the game sees them as
// two separate events.
void tap(GameHarness& h, engine::SceneNode* n) {
    ASSERT_NE(n, nullptr);
    auto r = engine::UiLayout::screenRectTopLeft(*n);
    ASSERT_TRUE(r);
    engine::Input::injectMouseDown((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
    h.step();
    engine::Input::injectMouseUp((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
    h.step();
}

// Counts bags on the board together with those held back for want of a free tile, because a prize
// that was paid may be in either place.
int shopBagsOfLevel(int level) {
    int n = 0;
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        if (auto* b = dynamic_cast<BasketData*>(item.get());
            b && b->basketType == BasketType::SHOPBAG && b->level == level)
            ++n;
    return n + static_cast<int>(std::count(MiniGameManager::heldShopBags().begin(),
                                           MiniGameManager::heldShopBags().end(), level));
}

}  // namespace

// The game ends while a roulette's result screen shows a prize: the next start pays it, once.
TEST(PendingPrizeTest, APrizeShownAsWonIsPaidAtTheNextStartOnce) {
    struct Case {
        const char* name;
        Menu::Entry entry;
        bool doubled;
    } cases[] = {{"gold roulette", Menu::Entry::GOLD_ROULETTE, false},
                 {"gold roulette, doubled by a video", Menu::Entry::GOLD_ROULETTE, true},
                 {"roulette", Menu::Entry::ROULETTE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reliability::TempDir tmp;
        GameHarness::Options o;
        // The same directory is handed to all three harnesses of a case, and a new one to the next
        // case, so that no prize leaks from one case into another.
        o.dataDir = (tmp.path() / "data").string();
        double gold = 0, prize = 0;
        int won = 0, bags = 0;
        {
            GameHarness h(o);
            ASSERT_TRUE(h.start()) << h.error();
            h.step();
            // The button is invoked directly, and only if it exists, so the round can go on with
            // or without it.
            if (auto* skip = h.find("**/SkipButton")) skip->getComponent<engine::Button>()->onClick.invoke();
            DatabaseManager* db = DatabaseManager::i();
            db->playerData->level = 7;
            // The roulette wants a free tile; a new game's island is full.
            for (auto& item : MapManager::i()->boxItemList)
                if (auto* a = item ? item->getComponent<BoxItemModule::Animal>() : nullptr) {
                    // Selling the first dog found is enough; the loop stops there because one free
                    // tile is all the roulette asks for.
                    a->sell();
                    break;
                }
            h.step();
            gold = db->playerData->gold;
            // Sets up the video for the doubled case: the reward is fixed as watched, and the
            // presenter calls closed at once, so no real ad is waited for.
            engine::AdNetwork::forceReward(engine::RewardOutcome::Watched);
            QuillonAD::ADService::Instance()->init();
            engine::AdNetwork::setPresenter([](engine::AdFormat, std::function<void()> closed) { closed(); });
            h.scene().findObjectOfType<Menu>(true)->play(c.entry);
            if (c.entry == Menu::Entry::GOLD_ROULETTE) {
                auto* g = MiniGame::GoldRouletteManager::i();
                h.step(7);
                tap(h, g->node()->find("Canvas/StopButton"));
                h.advance(2.5);
                ASSERT_TRUE(g->hasFinished);
                if (c.doubled) {
                    tap(h, g->node()->find("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/UpgradeButton"));
                    h.advance(0.2);
                    ASSERT_TRUE(g->prizeDoubled);
                }
                // Read after the optional video, so for the doubled case this is already the
                // doubled amount.
                prize = g->prize;
                // The balance is taken again here because the dogs went on earning during the
                // round. The prize isn't in it yet, which is why the later starts expect gold +
                // prize.
                gold = db->playerData->gold;
            } else {
                auto* r = MiniGame::RouletteManager::i();
                ASSERT_TRUE(r->isRunning());
                for (int i = 0;
                     i < 600 &&
                     !r->node()->find("Canvas/StopButton")->getComponent<engine::Button>()->interactable;
                     ++i)
                    h.step();
                tap(h, r->node()->find("Canvas/StopButton"));
                for (int i = 0; i < 1200 && !r->hasFinished; ++i) h.step();
                ASSERT_TRUE(r->hit && r->hit->animalMaster);
                h.step();
                won = r->hit->animalMaster->level;
                // Counted with the result still open and the won bag not yet handed over, so a
                // correct payment adds exactly one.
                bags = shopBagsOfLevel(won);
            }
            // Each case sets just one of the two. If both were zero, the checks below would pass
            // without any prize having been won.
            ASSERT_GT(prize + won, 0);
        }  // the game ends on the result screen

        // The second pass expects the same totals as the first. A prize still pending after it was
        // paid would show up there as a further prize or bag.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "next start" : "the start after");
            GameHarness h(o);
            ASSERT_TRUE(h.start()) << h.error();
            h.step(2);
            DatabaseManager* db = DatabaseManager::i();
            // The tolerance of a tenth leaves room for income earned in the first frames, yet a
            // missing or repeated payment is off by a whole prize.
            if (c.entry == Menu::Entry::GOLD_ROULETTE)
                EXPECT_NEAR(db->playerData->gold, gold + prize, prize / 10);  // a second's income aside
            else
                EXPECT_EQ(shopBagsOfLevel(won), bags + 1);
        }
    }
}
