/*
 * Walks the mini-game menu through the started game scene, mostly by tapping its buttons as a
 * player would, and checks which entries can be played, what a round pays and what is on screen
 * afterwards. Tests set the player's level and the board's tiles directly in the shared database,
 * then let the menu or a game react to them. Prize cooldowns live in the preference store, keyed
 * per game, so they are wiped before each test. Harness steps move the frames on, and a tap reads
 * the target's position at that moment, so waits stand between opening something and tapping on
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/MapManager.hpp"
#include "core/BoxType.hpp"
#include "items/Basket.hpp"
#include "minigame/DartsManager.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniGameFixture.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/Camera.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using Menu = UIModule::MiniGameMenuCanvas;

namespace {

class MiniGameMenuTest : public MiniGameFixture {
protected:
    // Stays null until SetUp finds the menu in the scene; the scene owns it.
    Menu* menu = nullptr;

    void SetUp() override {
        // The base must come first: it starts the game and sets db, and the tap below needs a live
        // scene to find its button in.
        MiniGameFixture::SetUp();
        tap("**/SkipButton");
        // A game without a stamp counts as never played, so deleting the keys makes every entry
        // start out ready.
        for (Menu::Entry e : Menu::ENTRIES)
            engine::PreferenceStore::instance().deleteKey(MiniGamePrize::key(e));
        menu = h.scene().findObjectOfType<Menu>(true);
        ASSERT_NE(menu, nullptr);
    }
    engine::SceneNode* entry(Menu::Entry e) {
        // The path is relative to the menu's own node, so the result screens and other canvases
        // can't be matched by mistake.
        return menu->node()->find(std::string("Wrapper/Panel/") + Menu::buttonName(e));
    }
    bool interactable(Menu::Entry e) { return entry(e)->getComponent<engine::Button>()->interactable; }
    std::string note(Menu::Entry e) { return entry(e)->find("Note")->getComponent<engine::Text>()->text; }
    std::string text(const std::string& path) {
        return menu->node()->find(path)->getComponent<engine::Text>()->text;
    }
    // Frees one tile of the board (the fresh island is full).
    void freeTile() {
        // Turns the first dog's tile blank and stops, so each call frees one more tile, and a
        // board without dogs is left as it is. Only the tile's type changes here; the dog's entry
        // in boxItemDataList is not touched.
        for (auto& ref : MapManager::i()->boxObjectList)
            if (auto box = MapManager::getBoxData(ref.get()); box && box->boxType == BoxType::ANIMAL) {
                box->boxType = BoxType::BLANK;
                return;
            }
    }
    void openMenu() {
        tap("UIManager/Wrapper/Tools/ToolsButton");
        // The fan needs time to open before the next tap, which aims at wherever the button is on
        // screen at that moment.
        h.advance(0.5);
        tap("**/MiniGameButton");
    }
};

TEST_F(MiniGameMenuTest, TheToolsFanOpensTheMenuAndCloseHidesIt) {
    openMenu();
    ASSERT_TRUE(menu->isShowing());
    EXPECT_EQ(text("Wrapper/Panel/Title"), "Mini-games");
    tap("MiniGameMenuCanvas/Wrapper/Panel/CloseButton");
    EXPECT_FALSE(menu->isShowing());
}

TEST_F(MiniGameMenuTest, TheRouletteWaitsForAShopDogAndAFreeTile) {
    struct Case {
        int level;
        bool free;
        bool interactable;
        std::string note;
    };
    // The order of the cases matters, because a freed tile stays free for the later ones. The
    // full-board case has to run first, on the untouched island. The second case has room but, at
    // level 1, a shop without dogs; the third has both, so only there can the roulette be played.
    for (const Case& c :
         {Case{7, false, false, "Board is full"}, Case{1, true, false, "Opens when the shop sells a dog"},
          Case{7, true, true, "Win a dog in a shop bag"}}) {
        db->playerData->level = c.level;
        if (c.free) freeTile();
        // The checks follow without a frame in between, so show() itself has to bring the buttons
        // and notes up to date with the new level and board.
        menu->show();
        EXPECT_EQ(interactable(Menu::Entry::ROULETTE), c.interactable) << c.note;
        EXPECT_EQ(note(Menu::Entry::ROULETTE), c.note);
        EXPECT_TRUE(interactable(Menu::Entry::DARTS)) << "the other games don't need the shop";
    }
}

TEST_F(MiniGameMenuTest, AGameThatPaidRestsOnItsOwnEntryWhileTheOthersStayOpen) {
    db->playerData->level = 7;
    freeTile();
    menu->show();
    EXPECT_EQ(text("Wrapper/Panel/PrizeLabel"), "Every game wins a prize!");
    MiniGamePrize::start(Menu::Entry::DARTS);
    // Steps just past one second. Of the 300 seconds 298.9 are left, and the countdown rounds up
    // to whole seconds, which gives 4:59; one second later 297.9 gives 4:58.
    h.advance(1.1);
    for (Menu::Entry e : Menu::ENTRIES)
        EXPECT_EQ(interactable(e), e != Menu::Entry::DARTS) << Menu::buttonName(e);
    EXPECT_EQ(note(Menu::Entry::DARTS), "Next prize in 4:59");
    // The panel keeps its general line as long as at least one game can still pay.
    EXPECT_EQ(text("Wrapper/Panel/PrizeLabel"), "Every game wins a prize!");
    h.advance(1);
    EXPECT_EQ(note(Menu::Entry::DARTS), "Next prize in 4:58");

    // With every game resting, the panel tells the soonest.
    for (Menu::Entry e : {Menu::Entry::ROULETTE, Menu::Entry::GOLD_ROULETTE, Menu::Entry::BALLOON})
        MiniGamePrize::start(e);
    // Darts started 2.1 seconds before the other three. After this step it has about 296.8 seconds
    // left, shown as 4:57, while the others have 298.9, shown as 4:59. The panel has to pick the
    // smaller one.
    h.advance(1.1);
    EXPECT_EQ(text("Wrapper/Panel/PrizeLabel"), "Next prize in 4:57");
    // Jumps over the whole cooldown without playing 300 seconds of frames. The step after it gives
    // the open menu the chance to notice that the games are ready again.
    engine::Clock::addOffsetSeconds(300);
    h.advance(1.1);
    for (Menu::Entry e : Menu::ENTRIES) EXPECT_TRUE(interactable(e)) << Menu::buttonName(e);
}

TEST_F(MiniGameMenuTest, EntriesOfferPrizesInMinutesOfIncome) {
    db->playerData->level = 7;
    menu->show();
    const double top = MiniGamePrize::topPrize();
    // Only a lower bound, since the dogs on the fresh board may together earn more than the 110 a
    // second of one level-7 dog. The small margin absorbs floating-point error.
    EXPECT_GE(top, MiniGamePrize::TOP_MINUTES * 60 * 110 - 1e-6)
        << "the top minutes of at least one level-7 dog";
    EXPECT_EQ(note(Menu::Entry::DARTS), "Win up to " + GoldLogic::getGoldStr(top));
    EXPECT_EQ(note(Menu::Entry::BALLOON), "Win up to " + GoldLogic::getGoldStr(top));
    EXPECT_EQ(note(Menu::Entry::GOLD_ROULETTE),
              "Win up to " + GoldLogic::getGoldStr(2 * MiniGame::GoldRouletteManager::topPrize()))
        << "the video that doubles the win counts";
}

TEST_F(MiniGameMenuTest, DartsFromTheMenuPayTheirScoreAndTheBoardComesBackWithTheHud) {
    db->playerData->level = 7;
    // Starting from zero lets the balance after the round stand for the prize itself, so no
    // earlier amount has to be subtracted.
    db->playerData->gold = 0;
    openMenu();
    tap("MiniGameMenuCanvas/Wrapper/Panel/DartsButton");
    EXPECT_FALSE(menu->isShowing());
    auto* hud = UIModule::UIManager::i();
    EXPECT_FALSE(hud->node()->child(0)->activeSelf()) << "the game has the screen to itself";
    auto* host = MiniGameManager::i();
    ASSERT_TRUE(host->dartsSceneNode);
    EXPECT_TRUE(host->dartsSceneNode->child(0)->activeSelf());

    h.advance(0.3);
    // This press throws the dart; the second that follows covers its flight and the opening of the
    // result panel.
    press();
    h.advance(1);
    ASSERT_TRUE(menu->isResultShowing());
    const double gold = db->playerData->gold;
    // Where the dart lands depends on the moment of the press, so the test accepts the whole span
    // from the prize for 50 points to the one for 100.
    EXPECT_GE(gold, MiniGamePrize::dartsPrize(50) - 1e-9);
    EXPECT_LE(gold, MiniGamePrize::dartsPrize(100) + 1e-9);
    EXPECT_EQ(text("Result/Panel/PrizeLabel"), "You win " + GoldLogic::getGoldStr(gold));
    EXPECT_EQ(text("Result/Panel/Title"), "Darts");
    EXPECT_FALSE(MiniGamePrize::isReady(Menu::Entry::DARTS));
    EXPECT_TRUE(MiniGamePrize::isReady(Menu::Entry::BALLOON)) << "the other games keep their prize";
    EXPECT_EQ(menu->node()->find("Result/Panel/Coins/Wrapper")->childCount(), 31u)
        << "the row of 30 and its template";

    tap("MiniGameMenuCanvas/Result/Panel/CloseButton");
    EXPECT_FALSE(menu->isResultShowing());
    // Closing the result is what ends the visit: the HUD hidden at the start comes back and the
    // darts scene goes away.
    EXPECT_TRUE(hud->node()->child(0)->activeSelf());
    EXPECT_FALSE(host->dartsSceneNode->child(0)->activeSelf());
}

// Drops go on while the roulette spins. A bag won on a board that filled meanwhile waits (and
// the result says so) and lands on the first tile that frees.
TEST_F(MiniGameMenuTest, TheRoulettesBagIsNeverLostToAFullBoard) {
    struct Case {
        const char* name;
        bool filledDuringTheSpin;
    } cases[] = {{"a tile still free", false}, {"the board filled meanwhile", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case wins a prize, so the stamps are wiped again to let the second start with
        // every game ready.
        for (Menu::Entry e : Menu::ENTRIES)
            engine::PreferenceStore::instance().deleteKey(MiniGamePrize::key(e));
        db->playerData->level = 7;
        MapManager* map = MapManager::i();
        freeTile();
        // The blank tile's data is kept for the whole case, because the bag is later looked up by
        // this tile's boxMasterId. An empty blank list gives null, which the assertion below
        // catches.
        std::shared_ptr<BoxData> freed =
            map->getBlankList().empty() ? nullptr : MapManager::getBoxData(map->getBlankList()[0].get());
        ASSERT_TRUE(freed);
        openMenu();
        tap("MiniGameMenuCanvas/Wrapper/Panel/RouletteButton");
        auto* roulette = MiniGame::RouletteManager::i();
        ASSERT_TRUE(roulette->isRunning());
        engine::SceneNode* dropped = nullptr;
        // The tile is filled only now, with the strip already spinning: the entry can't be played
        // on a full board, so doing it earlier would keep the roulette from opening.
        if (c.filledDuringTheSpin) dropped = map->createBasket(freed, BasketType::TREASURE);  // a drop
        // Stop can't be pressed until the strip is up to speed. The cap of 600 frames turns a
        // button that never wakes into a failed check further on instead of an endless loop.
        for (int i = 0;
             i < 600 &&
             !roulette->node()->find("Canvas/StopButton")->getComponent<engine::Button>()->interactable;
             ++i)
            h.step();
        tap("RouletteManager/Canvas/StopButton");
        for (int i = 0; i < 1200 && !roulette->hasFinished; ++i) h.step();
        ASSERT_TRUE(roulette->hit);
        // Read while the result is up; the bag that arrives later has to carry exactly this level.
        const int won = roulette->hit->animalMaster->level;
        h.step();
        engine::SceneNode* note = roulette->node()->find("ResultCanvas/Wrapper/ResultFrame/NoteLabel");
        EXPECT_EQ(note->activeInHierarchy(), c.filledDuringTheSpin);
        if (c.filledDuringTheSpin) {
            EXPECT_EQ(note->getComponent<engine::Text>()->text,
                      "The island is full: your bag lands on the first tile that frees up.");
        }
        tap("RouletteManager/ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/CloseButton");
        // Gives the level of the shop bag lying on the tile, or 0 if there is none. Other items on
        // the tile, such as the treasure basket, are passed over by the check on the basket type.
        auto bagOn = [&](const BoxData& box) {
            for (const auto& item : db->boxItemDataList)
                if (auto* b = dynamic_cast<BasketData*>(item.get());
                    b && b->boxMasterId == box.boxMasterId && b->basketType == BasketType::SHOPBAG)
                    return b->level;
            return 0;
        };
        if (c.filledDuringTheSpin) {
            // Comparing the whole list shows that exactly one bag is held, with the right level.
            // Ten further frames on a full board must neither drop it nor add a second.
            EXPECT_EQ(MiniGameManager::heldShopBags(), std::vector<int>{won});
            h.step(10);
            EXPECT_EQ(MiniGameManager::heldShopBags(), std::vector<int>{won}) << "still no free tile";
            // The treasure is opened: its tile frees, and the bag takes it before any drop.
            auto* treasure = dropped->getComponent<BoxItemModule::Basket>();
            treasure->open();
            // If the treasure brought up a bonus screen, it is switched off directly, without
            // going through its buttons.
            if (auto* bonus = UIModule::DialogManager::i()->treasureBonusCanvas.get())
                bonus->setActive(false);
            // A single frame has to be enough for the held bag to take the tile; with more, a drop
            // could get there first.
            h.step();
        }
        // Both cases end alike: the bag is on the tile that was freed, whether it went there at
        // once or had to wait, and nothing is held any more.
        EXPECT_EQ(bagOn(*freed), won);
        EXPECT_TRUE(MiniGameManager::heldShopBags().empty());
        // Clear the bag for the next case.
        for (auto& ref : map->getBoxItemList())
            if (auto* b = ref ? ref->getComponent<BoxItemModule::Basket>() : nullptr;
                b && b->basketData->boxMasterId == freed->boxMasterId)
                b->open();
        h.step();
    }
}

// Before the first throw or press a close control (or Esc) leaves: no prize, no cooldown, the
// board and HUD back as they were.
TEST_F(MiniGameMenuTest, DartsAndBalloonCanBeLeftBeforeTheFirstThrowOrPress) {
    struct Case {
        const char* name;
        Menu::Entry game;
        const char* close;  // scene path of the close control
        bool byEsc;
        int clicks;
    } cases[] = {
        {"darts, its close", Menu::Entry::DARTS, "DartsGame/Layout/Canvas/CloseButton", false, 1},
        {"darts, Esc", Menu::Entry::DARTS, "DartsGame/Layout/Canvas/CloseButton", true, 0},
        {"darts, a double click on its close", Menu::Entry::DARTS, "DartsGame/Layout/Canvas/CloseButton",
         false, 2},
        {"balloon, its close", Menu::Entry::BALLOON, "MiniBalloonGameCanvas/Wrapper/CloseButton", false, 1},
        {"balloon, Esc", Menu::Entry::BALLOON, "MiniBalloonGameCanvas/Wrapper/CloseButton", true, 0},
        {"balloon, a double click on its close", Menu::Entry::BALLOON,
         "MiniBalloonGameCanvas/Wrapper/CloseButton", false, 2},
    };
    db->playerData->level = 7;
    auto* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round baseline, so that the gain is simply what stands above 100 at the end.
        db->playerData->gold = 100;
        // Taken before the menu opens and compared for equality at the end, so a game that moves
        // the camera has to put it back exactly.
        const engine::Vec3 cameraAt = camera->node()->position();
        openMenu();
        tap(std::string("MiniGameMenuCanvas/Wrapper/Panel/") + Menu::buttonName(c.game));
        h.advance(0.3);
        engine::SceneNode* close = h.find(c.close);
        ASSERT_TRUE(close && close->activeInHierarchy()) << "a way out before playing";
        if (c.byEsc) {
            ASSERT_TRUE(engine::Keyboard::injectKey("Escape"));
            h.step();
        }
        // The press on the close must not also throw or stop; a second click lands on the board.
        auto r = engine::UiLayout::screenRectTopLeft(*close);
        ASSERT_TRUE(r);
        // The point is worked out once, from the control's place before the clicks. After the
        // first click the control is gone, so the second goes to the same spot and reaches
        // whatever lies there now. The Esc cases have zero clicks and skip the loop.
        for (int i = 0; i < c.clicks; ++i) press((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
        // Long enough for a stray throw to show itself: in the darts tests, the result is up one
        // second after the press.
        h.advance(1.5);
        EXPECT_FALSE(close->activeInHierarchy());
        EXPECT_FALSE(menu->isResultShowing()) << "nothing was played";
        // The dogs go on earning meanwhile; the smallest prize is a tenth of the top one.
        EXPECT_LT(db->playerData->gold - 100, MiniGamePrize::topPrize() / 10) << "no prize";
        EXPECT_TRUE(MiniGamePrize::isReady(c.game)) << "no cooldown";
        EXPECT_TRUE(UIModule::UIManager::i()->node()->child(0)->activeSelf()) << "the HUD is back";
        EXPECT_EQ(camera->node()->position(), cameraAt);
    }
}

// The dart flies in the world, under every screen; the screens below the darts' own stay out of
// sight (and out of reach) until the round is over.
TEST_F(MiniGameMenuTest, DartsCoverTheScreensBelowThem) {
    db->playerData->level = 7;
    auto* list = h.scene().findObjectOfType<UIModule::UIAnimalListCanvas>(true);
    ASSERT_TRUE(list);
    // Opened first so that there is a screen below the darts to hide; otherwise the empty list
    // expected further down would prove less.
    list->show();
    openMenu();
    tap("MiniGameMenuCanvas/Wrapper/Panel/DartsButton");
    h.advance(0.3);
    engine::SceneNode* darts = MiniGameManager::i()->dartsSceneNode.get();
    ASSERT_TRUE(darts);
    const int dartsOrder = darts->getComponentInChildren<engine::Canvas>()->sortOrder;
    // Collects the names of active screen-space canvases sorted below the darts' own, so a failure
    // prints which screen is showing through. World-space canvases and those with an equal or
    // higher order are left out.
    auto shownBelow = [&] {
        std::vector<std::string> out;
        for (auto* c : h.scene().findObjectsOfType<engine::Canvas>())
            if (c->renderMode == engine::CanvasRenderMode::Screen && c->isActiveAndEnabled() &&
                c->sortOrder < dartsOrder)
                out.push_back(c->node()->name);
        return out;
    };
    EXPECT_EQ(shownBelow(), std::vector<std::string>{});
    press();  // the throw
    h.advance(1);
    ASSERT_TRUE(menu->isResultShowing());
    tap("MiniGameMenuCanvas/Result/Panel/CloseButton");
    auto* listCanvas = list->node()->getComponent<engine::Canvas>();
    ASSERT_TRUE(listCanvas);
    // The list was never closed by the test, so it has to return by itself, still open as the
    // player left it.
    EXPECT_TRUE(listCanvas->isActiveAndEnabled()) << "back once the round is over";
}

}  // namespace
