/*
 * Walks the game through its screens and hands each one, open, to the caller's callback. Tour owns
 * the running game: start() replaces it with a fresh one at level 10, find() fetches a canvas from
 * its scene, and look() steps a frame and calls back. run() is one long script of groups; within a
 * group the order matters, since a screen has to be hidden before the next is shown. The waits
 * between calls give animations time to finish, or to reach the moment worth seeing.
 */
#include "support/ScreenTour.hpp"

#include <gtest/gtest.h>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "rules/ComfortLogic.hpp"
#include "services/ADService.hpp"
#include "services/DummyAdCanvas.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIDoubleButton.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"
#include "ui/UITutorialCanvas.hpp"
#include "ui/UpgradeCanvas.hpp"

using namespace Tumblepaw;

namespace {

class Tour {
public:
    Tour(const ScreenTour::Options& o, const ScreenTour::Look& look) : o_(o), look_(look) {}

    // Leaves a game at level 10 with plenty of gold and the asked-for text scale, then waits half
    // a second. Pointers got from find() belong to the game before and must be fetched again after
    // each call.
    void start(bool skipCarousel = true) {
        // The old game goes first, so two are not alive at once; the managers are reached through
        // static accessors, not through the harness.
        h_.reset();
        GameHarness::Options g;
        g.language = o_.language;
        g.width = o_.width;
        g.height = o_.height;
        h_ = std::make_unique<GameHarness>(g);
        ASSERT_TRUE(h_->start()) << h_->error();
        h_->step();
        DatabaseManager* db = DatabaseManager::i();
        db->playerData->level = 10;
        db->playerData->gold = 123456789.0;
        db->userConfigData->textScale = o_.textScale;
        // Called after the text scale is written to the record, so that it works from the new
        // value.
        ComfortLogic::apply();
        if (skipCarousel)
            if (auto* t = find<UITutorialCanvas>()) t->skipCarousel();
        h_->advance(0.5);
    }
    // The frame stepped here lets changes made since the last wait take effect before the callback
    // sees the screen.
    void look(const std::string& screen) {
        h_->step();
        look_(*h_, screen);
    }
    // Can give null, which is why callers test the result where a screen may be absent.
    template <class T>
    T* find() {
        return h_->scene().findObjectOfType<T>(true);
    }
    GameHarness& game() { return *h_; }

private:
    ScreenTour::Options o_;
    // Only a reference: the callback must outlive the Tour, as it does inside run().
    const ScreenTour::Look& look_;
    std::unique_ptr<GameHarness> h_;
};

// Gives the first entry of that level, skipping null ones, and falls back to the first entry of
// the list when none matches. The list must be loaded and not empty.
std::shared_ptr<const AnimalMaster> dog(int level) {
    for (auto& m : MasterManager::animalMasterList)
        if (m && m->level == level) return m;
    return MasterManager::animalMasterList.front();
}

// Calls the screen's click handler with a throwaway node that carries just the button's name. The
// real button takes no part, so whether it is active or interactable is not tested, and the
// handler must not keep the pointer after it returns.
template <class Screen>
void click(Screen* screen, const char* button) {
    engine::SceneNode b(button);
    screen->onClickButton(&b);
}

}  // namespace

void ScreenTour::run(const Options& options, const Look& look) {
    Tour t(options, look);

    // The carousel is left standing here, as its pages are the first screens to show.
    t.start(false);
    auto* tutorial = t.find<UITutorialCanvas>();
    ASSERT_NE(tutorial, nullptr);
    for (int page = 0; page < 3; ++page) {
        t.look("tutorial page " + std::to_string(page + 1));
        // Comes after the look, so the third call leaves the last page and clears the way for the
        // hints.
        tutorial->actionCarousel();
        t.game().step();
    }
    tutorial->showTutorial01();
    t.game().advance(0.3);
    t.look("tutorial hint 1");
    // Each hint is hidden before the next is shown, so a picture holds one hint.
    tutorial->hideTutorial1();
    tutorial->showTutorial02();
    t.game().advance(0.3);
    t.look("tutorial hint 2");
    tutorial->hideTutorial2();
    tutorial->showTutorial03();
    t.game().advance(0.3);
    t.look("tutorial hint 3");

    t.start();
    t.look("HUD");
    {
        // Tools running: their icons and the time each has left above the island.
        const engine::DateTime now = Quillon::DateUtil::getNow();
        auto& o = *DatabaseManager::i()->userOptionData;
        o.lastDoubleDate = now;
        o.spawnSpeedFreeDate = now;
        o.spawnSpeedFree = 1;
        o.giftRateFreeDate = now;
        o.giftRateFree = 1;
        t.game().advance(1.2);
        t.look("tools running");
        // Default dates switch the three tools off again; the rest of this group uses the same
        // game and should not show them.
        o.lastDoubleDate = o.spawnSpeedFreeDate = o.giftRateFreeDate = engine::DateTime{};
        t.game().advance(1.2);
    }
    auto* ui = UIModule::UIManager::i();
    ui->showTools();
    t.game().advance(0.5);
    t.look("tools panel");
    ui->hideTools();
    t.game().advance(0.5);
    auto* upgrades = t.find<UIModule::UpgradeCanvas>();
    ASSERT_NE(upgrades, nullptr);
    upgrades->show();
    t.game().advance(0.5);
    t.look("upgrades");
    upgrades->hide();
    t.game().advance(0.5);
    auto* shop = UIModule::UIAnimalShopCanvas::find();
    shop->show();
    t.game().advance(0.5);
    t.look("shop");
    // No wait of its own: the half second after the next show() also covers this one closing.
    shop->hide();
    auto* list = t.find<UIModule::UIAnimalListCanvas>();
    list->show();
    t.game().advance(0.5);
    t.look("dog list");
    list->hide();
    auto* dex = DexCanvas::find();
    dex->show(dog(10));
    t.game().advance(0.5);
    t.look("dex");
    dex->hide();
    auto* missions = t.find<MissionCanvas>();
    missions->show();
    t.game().advance(0.5);
    t.look("missions");
    missions->hide();
    t.game().advance(0.5);
    auto* settings = t.find<UISettingCanvas>();
    settings->show();
    t.game().advance(0.3);
    t.look("settings");
    click(settings, "LanguageButton");
    t.game().step();
    t.look("settings language list");
    // The language list has to close before the comfort settings open on the same canvas.
    click(settings, "LanguageCloseButton");
    click(settings, "ComfortButton");
    t.game().advance(0.3);
    t.look("settings comfort");
    settings->hide();
    t.game().advance(0.5);
    settings->show();
    click(settings, "RestoreButton");
    t.game().advance(0.5);
    t.look("restart question");

    // The restart question is still open, so the next group begins with a new game instead of
    // closing it.
    t.start();
    if (auto* gift = t.find<UIModule::DailyGiftCanvas>()) {
        gift->show();
        t.game().advance(0.5);
        t.look("daily gift");
    }

    t.start();
    // Level 6 says the most: a shop row, gift baskets and the tile its map level-up opened.
    DatabaseManager::i()->playerData->level = 6;
    // The level was written straight into the record, so the map's check is called by hand before
    // the dialog opens.
    MapManager::i()->checkLevelup();
    UIModule::DialogManager::i()->showAnimalLevelup(dog(6));
    t.game().advance(1.0);
    t.look("level-up");
    t.start();
    UIModule::DialogManager::i()->showResumeBonus(4.5e7, 29520);
    t.game().advance(1.0);
    t.look("resume bonus");
    t.start();
    UIModule::DialogManager::i()->showTreasureBonus(9.9e12);
    t.game().advance(1.0);
    t.look("treasure bonus");
    t.start();
    UIModule::DialogManager::showDialogRewardError();
    t.game().advance(0.5);
    t.look("reward error");
    t.start();
    t.find<UIDoubleButton>()->onClick();
    t.game().advance(0.5);
    t.look("double mode");
    t.start();
    UIModule::BascketOpenCanvas::find()->show([](std::shared_ptr<const AnimalMaster>) {});
    // The lid animation gives way to the result after 1.1 seconds, so by 4 seconds the drawn dog
    // is on show, not the egg.
    t.game().advance(4.0);
    t.look("basket open");

    t.start();
    auto* menu = t.find<UIModule::MiniGameMenuCanvas>();
    menu->show();
    t.game().advance(0.3);
    t.look("mini-games menu");
    menu->showResult(StringMasterManager::get("GAME_DARTS"), StringMasterManager::get("DARTS_SCORE", "120"),
                     4.5e6);
    t.game().step();
    t.look("darts result");
    menu->closeResult();
    t.start();
    // The callback takes whatever arguments it is given and drops them; the tour has no use for
    // the prize.
    MiniGameManager::i()->showRoulette([](auto&&...) {});
    t.game().advance(2.0);
    t.look("roulette");
    click(t.find<MiniGame::RouletteManager>(), "StopButton");
    // The wheel needs time to run down after the stop before there is a result to look at.
    t.game().advance(8.0);
    t.look("roulette result");
    t.start();
    MiniGame::GoldRouletteManager::i()->showGame([](auto&&...) {});
    t.game().advance(1.0);
    t.look("gold roulette");
    click(MiniGame::GoldRouletteManager::i(), "StopButton");
    t.game().advance(8.0);
    t.look("gold roulette result");
    t.start();
    MiniGameManager::i()->showDartsGame([](float) {});
    t.game().advance(1.0);
    t.look("darts");
    t.start();
    MiniGameManager::i()->showBalloonGame([](float) {});
    t.game().advance(1.0);
    t.look("balloon");

    // Set before start() so it holds from the first frame of the new game. It is static state that
    // a fresh harness does not clear, hence the reset at the end.
    engine::AdNetwork::forceLoadSeconds(0);
    t.start();
    t.game().advance(1.0);
    QuillonAD::ADService::Instance()->showReward([](QuillonAD::ADService::RewardRes) {});
    t.game().advance(0.5);
    t.look("reward video");
    auto* ad = t.find<QuillonAD::DummyAdCanvas>();
    ASSERT_NE(ad, nullptr);
    // The video and the interstitial use the same canvas, so the first is hidden before the other
    // is shown.
    ad->hide();
    ad->showInterstitial();
    t.game().advance(0.5);
    t.look("interstitial");
    engine::AdNetwork::reset();
}
