/*
 * Runs the menu from which the player picks a mini-game and the result panel that ends two of
 * them. entryState decides whether a game can be played and what its note says; render paints that
 * once a second, and play checks it again before starting anything. Each play method clears the
 * HUD, starts its game and leaves a callback that grants the prize, which also starts that game's
 * wait. The darts and the balloon then open the result panel here, while the two roulettes show
 * their own result and have the prize recorded as pending until it is closed.
 */
#include "minigame/MiniGameMenuCanvas.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

#include "board/MapManager.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "minigame/DartsManager.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniBalloonGameCanvas.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/GameUtil.hpp"
#include "ui/ScreenFade.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw::UIModule {

namespace {

// The stopped balloon stays in view a moment before the result covers it.
constexpr float BALLOON_RESULT_DELAY = 0.8f;

// Left before the first throw or press: no result, the HUD comes back.
void backToHud() {
    if (MiniGameManager* host = MiniGameManager::i()) host->showUI();
}

void setText(engine::SceneNode* root, const char* path, const std::string& text) {
    engine::SceneNode* n = root ? root->find(path) : nullptr;
    if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}

MiniGame::MiniBalloonGameCanvas* balloonCanvas() {
    engine::Scene* scene = engine::Scene::current();
    return scene ? scene->findObjectOfType<MiniGame::MiniBalloonGameCanvas>(true) : nullptr;
}

}  // namespace

// These names tie the code to the layout: render finds the panel's children by them and
// onClickButton matches the clicked node against them.
const char* MiniGameMenuCanvas::buttonName(Entry entry) {
    switch (entry) {
        case Entry::ROULETTE:
            return "RouletteButton";
        case Entry::GOLD_ROULETTE:
            return "GoldRouletteButton";
        case Entry::DARTS:
            return "DartsButton";
        case Entry::BALLOON:
            return "BalloonButton";
    }
    return "";
}

// Each early return leaves interactable false, and the order of the checks picks the note: with a
// full board the roulette says so even while its wait is still running.
MiniGameMenuCanvas::EntryState MiniGameMenuCanvas::entryState(Entry entry) {
    EntryState s;
    switch (entry) {
        case Entry::ROULETTE: {
            MapManager* map = MapManager::i();
            MiniGame::RouletteManager* roulette = MiniGame::RouletteManager::i();
            if (!roulette || !roulette->canPlay()) {
                s.note = StringWrapper::get("Opens when the shop sells a dog", "MINIGAME_NOTE_LOCKED");
                return s;
            }
            if (!map || map->isFull()) {
                s.note = StringWrapper::get("Board is full", "MINIGAME_NOTE_FULL");
                return s;
            }
            s.note = StringWrapper::get("Win a dog in a shop bag", "MINIGAME_NOTE_ROULETTE");
            break;
        }
        case Entry::GOLD_ROULETTE:
            if (!MiniGame::GoldRouletteManager::i()) return s;
            s.note = StringWrapper::get(
                "Win up to [p1]", "MINIGAME_NOTE_WIN_UP_TO",
                {GoldLogic::getGoldStr(MiniGame::GoldRouletteManager::topPrizeWithVideo())});
            break;
        case Entry::DARTS:
        case Entry::BALLOON:
            s.note = StringWrapper::get("Win up to [p1]", "MINIGAME_NOTE_WIN_UP_TO",
                                        {GoldLogic::getGoldStr(MiniGamePrize::topPrize())});
            break;
    }
    // Each game keeps its own clock, shown where the player looks for that game.
    if (!MiniGamePrize::isReady(entry)) {
        // Replaces the win note chosen above, so a resting game shows its countdown instead of its
        // prize.
        s.note = StringWrapper::get("Next prize in [p1]", "MINIGAME_NEXT_PRIZE",
                                    {MiniGamePrize::remainingStr(entry)});
        return s;
    }
    s.interactable = true;
    return s;
}

void MiniGameMenuCanvas::awake() {
    wrapper = node()->find("Wrapper");
    resultWrapper = node()->find("Result");
    if (!wrapper || !resultWrapper) engine::log::error("mini-games menu is missing its wrapper or result");
    if (wrapper) wrapper->setActive(false);
    if (resultWrapper) resultWrapper->setActive(false);
}

void MiniGameMenuCanvas::update() {
    // The surplus over a second is dropped, not carried over; the countdown does not drift, since
    // render reads the remaining time afresh.
    _time += engine::Time::deltaTime();
    if (_time < 1) return;
    _time = 0;
    if (isShowing()) render();
}

bool MiniGameMenuCanvas::isShowing() const {
    return wrapper && wrapper->activeSelf();
}

bool MiniGameMenuCanvas::isResultShowing() const {
    return resultWrapper && resultWrapper->activeSelf();
}

void MiniGameMenuCanvas::show() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    _time = 0;
    render();
    ScreenFade::open(wrapper.get());
}

void MiniGameMenuCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

void MiniGameMenuCanvas::render() {
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    engine::SceneNode* panel = w->find("Panel");
    if (!panel) return;
    for (Entry e : ENTRIES) {
        engine::SceneNode* b = panel->find(buttonName(e));
        if (!b) continue;
        EntryState s = entryState(e);
        if (auto* button = b->getComponent<engine::Button>()) button->interactable = s.interactable;
        setText(b, "Note", s.note);
    }
    // With every game resting, the soonest one tells the wait.
    std::optional<Entry> soonest;
    // Ties keep the earlier entry, as the comparison is strict. With 120, 45, 200 and 90 seconds
    // left the second game is chosen and the label reads 0:45; a single ready game has 0 left, is
    // chosen here and brings up the prize line instead.
    for (Entry e : ENTRIES)
        if (!soonest || MiniGamePrize::remaining(e) < MiniGamePrize::remaining(*soonest)) soonest = e;
    setText(panel, "PrizeLabel",
            !soonest || MiniGamePrize::isReady(*soonest)
                ? StringWrapper::get("Every game wins a prize!", "MINIGAME_EVERY_GAME_WINS")
                : StringWrapper::get("Next prize in [p1]", "MINIGAME_NEXT_PRIZE",
                                     {MiniGamePrize::remainingStr(*soonest)}));
}

void MiniGameMenuCanvas::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "CloseButton") {
        // Both panels may send this name; an open result takes the click, and only without one
        // does the menu close.
        if (isResultShowing())
            closeResult();
        else
            hide();
        return;
    }
    for (Entry e : ENTRIES)
        if (btn->name == buttonName(e)) play(e);
}

void MiniGameMenuCanvas::play(Entry entry) {
    // The painted button can be up to a second out of date, for example when a drop has just
    // filled the board, so the state is computed again.
    if (!entryState(entry).interactable) return;
    switch (entry) {
        case Entry::DARTS:
            playDarts();
            break;
        case Entry::BALLOON:
            playBalloon();
            break;
        case Entry::ROULETTE:
            playRoulette();
            break;
        case Entry::GOLD_ROULETTE:
            playGoldRoulette();
            break;
    }
}

// Called by the play methods only after they have found the object that starts their game; hiding
// the HUD earlier would leave the player with neither a game nor a HUD.
void MiniGameMenuCanvas::leaveHud() {
    hide();
    if (UIManager* ui = UIManager::i()) {
        ui->hideTools();
        ui->hide();
    }
}

void MiniGameMenuCanvas::playRoulette() {
    MiniGameManager* host = MiniGameManager::i();
    if (!host) return;
    leaveHud();
    // Runs when the result is closed. The pending record is dropped as the bag is handed over, so
    // the next start does not give a second one.
    const bool started = host->showRoulette([](const MiniGame::RouletteManager::Result& r) {
        MiniGameManager* h = MiniGameManager::i();
        // Drops go on while the roulette spins: on a full board the bag waits for a free tile.
        MiniGamePrize::clearPending(Entry::ROULETTE);
        if (h && r.animalMaster) {
            h->giveShopBag(r.animalMaster);
            MiniGamePrize::grantOther(Entry::ROULETTE);
        }
        if (h) h->showUI();
    });
    if (!started) {
        showUI();
        return;
    }
    if (auto* roulette = MiniGame::RouletteManager::i()) {
        // A dog shown as won is the player's, even if the game ends on this screen.
        roulette->onPrizeShown = [](const std::shared_ptr<const AnimalMaster>& won) {
            // The roulette's pending amount is the dog's level, not gold; MiniGameManager::start
            // reads it back as a level.
            if (won) MiniGamePrize::setPending(Entry::ROULETTE, won->level);
        };
        // The board is looked at when the note is asked for rather than here, because drops can
        // fill it during the spin.
        roulette->resultNote = [] {
            MapManager* map = MapManager::i();
            return !map || map->isFull() ? StringMasterManager::get("ROULETTE_BAG_WAITS") : std::string();
        };
    }
}

void MiniGameMenuCanvas::playGoldRoulette() {
    MiniGame::GoldRouletteManager* roulette = MiniGame::GoldRouletteManager::i();
    if (!roulette) return;
    leaveHud();
    if (MiniGameManager* host = MiniGameManager::i()) host->hideUI();
    // hideUI has just shown the HUD again, so this second hide has to come after it.
    if (UIManager* ui = UIManager::i()) ui->hide();
    // The gold is paid and the wait begins when the result closes, not when the reels stop; until
    // then the pending record set below stands for the prize.
    roulette->showGame([](const MiniGame::GoldRouletteManager::Result& r) {
        MiniGamePrize::clearPending(Entry::GOLD_ROULETTE);
        MiniGamePrize::grantGold(Entry::GOLD_ROULETTE, r.gold);
        if (MiniGameManager* h = MiniGameManager::i()) h->showUI();
    });
    // Gold shown as won is the player's, even if the game ends on the result screen.
    roulette->onPrizeShown = [](double prize) { MiniGamePrize::setPending(Entry::GOLD_ROULETTE, prize); };
}

void MiniGameMenuCanvas::showUI() {
    if (MiniGameManager* host = MiniGameManager::i()) host->showUI();
}

void MiniGameMenuCanvas::playDarts() {
    MiniGameManager* host = MiniGameManager::i();
    if (!host) return;
    leaveHud();
    // The game can outlast this menu, so its callback holds a Ref. The prize is granted before the
    // Ref is checked and is paid even if the menu is gone.
    engine::Ref<MiniGameMenuCanvas> self(this);
    host->showDartsGame([self](float score) {
        const double prize = MiniGamePrize::grantGold(Entry::DARTS, MiniGamePrize::dartsPrize(score));
        if (MiniGameMenuCanvas* m = self.get()) {
            // Set before showResult, which reads it to tell the right game's wait when the prize
            // is 0.
            m->resultGame_ = Entry::DARTS;
            m->showResult(StringWrapper::get("Darts", "GAME_DARTS"),
                          StringWrapper::get("Score [p1]", "DARTS_SCORE",
                                             {std::to_string(static_cast<int>(std::lround(score)))}),
                          prize);
        }
    });
    // Must follow showDartsGame: the first call creates the scene node, and before it there is
    // nothing to set onLeave on.
    if (engine::SceneNode* game = host->dartsSceneNode.get())
        if (auto* darts = game->getComponent<MiniGame::DartsManager>()) darts->onLeave = backToHud;
    // The host shows the HUD for the game; the menu wants the board to itself.
    if (UIManager* ui = UIManager::i()) ui->hide();
}

void MiniGameMenuCanvas::playBalloon() {
    MiniGameManager* host = MiniGameManager::i();
    if (!host || !balloonCanvas()) return;
    leaveHud();
    engine::Ref<MiniGameMenuCanvas> self(this);
    host->showBalloonGame([self](float size) {
        const bool popped = MiniGamePrize::balloonPopped(size);
        // Paid as soon as the balloon stops, ahead of the delay, so quitting before the result
        // opens does not cost the prize.
        const double prize = MiniGamePrize::grantGold(Entry::BALLOON, MiniGamePrize::balloonPrize(size));
        MiniGame::MiniBalloonGameCanvas* balloon = balloonCanvas();
        if (popped && balloon) balloon->explode();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(size));
        std::string score = popped ? StringWrapper::get("Pop! It burst", "BALLOON_POPPED")
                                   : StringWrapper::get("Size x[p1]", "BALLOON_SIZE", {buf});
        // Kept for the closing of the result, so the stopped or burst balloon stays behind the
        // panel until then.
        auto closed = [] {
            if (MiniGame::MiniBalloonGameCanvas* b = balloonCanvas()) b->hide();
        };
        GameUtil::Instance()->wait(BALLOON_RESULT_DELAY, [self, score, prize, closed] {
            if (MiniGameMenuCanvas* m = self.get()) {
                m->resultGame_ = Entry::BALLOON;
                m->showResult(StringWrapper::get("Balloon", "GAME_BALLOON"), score, prize, closed);
            }
        });
    });
    if (MiniGame::MiniBalloonGameCanvas* balloon = balloonCanvas()) balloon->onLeave = backToHud;
    if (UIManager* ui = UIManager::i()) ui->hide();
}

// A prize of 0 means that the grant paid nothing, and the label then tells the wait for
// resultGame_ in place of a win.
void MiniGameMenuCanvas::showResult(const std::string& title, const std::string& score, double prize,
                                    std::function<void()> onClosed) {
    engine::SceneNode* r = resultWrapper.get();
    if (!r) return;
    onResultClosed_ = std::move(onClosed);
    setText(r, "Panel/Title", title);
    setText(r, "Panel/ScoreLabel", score);
    setText(r, "Panel/PrizeLabel",
            prize > 0 ? StringWrapper::get("You win [p1]", "PRIZE_YOU_WIN", {GoldLogic::getGoldStr(prize)})
                      : StringWrapper::get("Next prize in [p1]", "MINIGAME_NEXT_PRIZE",
                                           {MiniGamePrize::remainingStr(resultGame_)}));
    r->setActive(true);
    ScreenFade::open(r);
}

void MiniGameMenuCanvas::closeResult() {
    if (engine::SceneNode* r = resultWrapper.get()) r->setActive(false);
    // A moved-from std::function has an unspecified state, so the null below is what keeps a
    // second close from running the callback again. The panel is hidden before the callback and
    // the HUD returns after it.
    if (auto cb = std::move(onResultClosed_)) cb();
    onResultClosed_ = nullptr;
    if (MiniGameManager* host = MiniGameManager::i()) host->showUI();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MiniGameMenuCanvas>("MiniGameMenuCanvas")
                            .op("show", &MiniGameMenuCanvas::show)
                            .op("hide", &MiniGameMenuCanvas::hide)
                            .op("onClickButton", &MiniGameMenuCanvas::onClickButton)
                            .op("closeResult", &MiniGameMenuCanvas::closeResult)
                            .done();
}

}  // namespace Tumblepaw::UIModule
