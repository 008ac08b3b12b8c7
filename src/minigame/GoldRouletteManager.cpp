/*
 * Runs a two-reel game in which one reel holds gold amounts and the other multipliers, and the
 * prize is their product. showGame() resets the state and keeps the callback; update() steps both
 * reels until the stop button is pressed, then settles each once its own delay has passed and
 * calls finish(). That fixes `prize` and shows the result after a pause, where a rewarded ad can
 * double it once. The prize is paid only in close(), which passes the current value to the
 * callback, so closing before the finish reports 0.
 */
#include "minigame/GoldRouletteManager.hpp"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "master/StringWrapper.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "services/ADService.hpp"
#include "services/GameUtil.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::MiniGame {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<GoldRouletteManager>("GoldRouletteManager")
                            .op("onClickButton", &GoldRouletteManager::onClickButton)
                            .op("close", &GoldRouletteManager::close)
                            .done();

void setInteractable(engine::SceneNode* n, bool on) {
    if (auto* b = n ? n->getComponent<engine::Button>() : nullptr) b->interactable = on;
}

void setActive(engine::SceneNode* n, bool on) {
    if (n) n->setActive(on);
}

void setText(engine::SceneNode* n, const std::string& text) {
    if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}

// A hop to local y and back, twice.
void jump(engine::SceneNode* n, float y, float duration, float delay) {
    if (!n) return;
    engine::Tween::kill(n, true);
    engine::Tween::localMoveY(n, y, duration).delay(delay).loops(2, engine::LoopType::Yoyo);
}
}  // namespace

// Looked up by path from this component's node on each call. The helpers above accept null, so an
// absent part is skipped.
engine::SceneNode* GoldRouletteManager::part(const char* path) const {
    return node()->find(path);
}

void GoldRouletteManager::awake() {
    stage = part("Canvas/Stage");
    if (!stage) engine::log::error("gold roulette: no Canvas/Stage");
    close();
}

// The callback is stored until close() takes it. `onPrizeShown` is not touched here or in
// initGame(), so it lasts until close() drops it.
void GoldRouletteManager::showGame(Callback cb) {
    initGame();
    callback = std::move(cb);
}

void GoldRouletteManager::createItemsGold() {
    itemList.clear();
    itemOptionList.clear();
    // Each amount is rounded as the reel writes it, so the reel shows exactly what it holds.
    const double perMinute = RewardLogic::incomePerSecond() * 60;
    // At 10 gold a second a minute is worth 600, so a draw of 2.5 minutes would give 1500 before
    // rounding. The amounts are random, while the multipliers repeat in table order, which keeps
    // every one of them on a reel at least as long as the table.
    for (int i = 0; i < REEL_SIZE; ++i) {
        const double minutes = engine::Random::range(static_cast<float>(MiniGamePrize::REEL_MIN_MINUTES),
                                                     static_cast<float>(MiniGamePrize::REEL_MAX_MINUTES));
        itemList.push_back(Item{RewardLogic::roundGold(perMinute * minutes)});
        itemOptionList.push_back(ItemOption{MULTIPLIERS[i % std::size(MULTIPLIERS)]});
    }
}

// The lists are rebuilt first and the reels drawn last, so the opening picture shows entry 0 of
// the new lists. The result wrapper stays hidden inside its active canvas until showResult().
void GoldRouletteManager::initGame() {
    createItemsGold();
    hasFinished = false;
    stop = false;
    hit.reset();
    // A second game starts both reels afresh.
    hitOption.reset();
    _index = 0;
    _indexOption = 0;
    _time = 0;
    _stopTime = 0;
    prize = 0;
    prizeDoubled = false;
    setActive(part("Canvas"), true);
    setActive(part("ResultCanvas"), true);
    setActive(part("ResultCanvas/Wrapper"), false);
    setInteractable(part("Canvas/StopButton"), true);
    refreshReels();
}

void GoldRouletteManager::update() {
    if (hasFinished) return;
    const float dt = engine::Time::deltaTime();
    _time += dt;
    // Counted every frame, not just on ticks, so the stop delays run in real time from the press.
    if (stop) _stopTime += dt;
    if (!(_time > TICK)) return;
    // The remainder is dropped, so a slow frame moves the reels one step at most.
    _time = 0;

    const int32_t size = static_cast<int32_t>(itemList.size());
    if (!hit && size > 0) {
        _index = (_index + 1) % size;
        // The entry just stepped to is the one taken, and refreshReels() draws it below in the
        // same tick, so the reel halts on what was won.
        if (stop && _stopTime > GOLD_STOP) hit = itemList[static_cast<size_t>(_index)];
    }
    const int32_t optionSize = static_cast<int32_t>(itemOptionList.size());
    if (!hitOption && optionSize > 0) {
        _indexOption = (_indexOption + 1) % optionSize;
        if (stop && _stopTime > OPTION_STOP) hitOption = itemOptionList[static_cast<size_t>(_indexOption)];
    }
    // Checked after both reels: if one long frame passes all the delays at once, both hits are
    // still set before the prize is computed.
    if (_stopTime > FINISH) finish();
    refreshReels();
}

void GoldRouletteManager::refreshReels() {
    engine::SceneNode* s = stage.get();
    if (!s) return;
    if (_index >= 0 && _index < static_cast<int32_t>(itemList.size()))
        setText(s->find("Box01/Text"), GoldLogic::getGoldStr(itemList[static_cast<size_t>(_index)].gold));
    if (_indexOption >= 0 && _indexOption < static_cast<int32_t>(itemOptionList.size())) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "x%.1f", itemOptionList[static_cast<size_t>(_indexOption)].percent);
        setText(s->find("Box02/Text"), buf);
    }
}

// `percent` is a plain factor: 200 gold at 1.5 gives 300 before rounding. Until both reels have
// settled the prize is 0.
double GoldRouletteManager::makePrize() const {
    if (!hit || !hitOption) return 0;
    return RewardLogic::roundGold(hit->gold * hitOption->percent);
}

bool GoldRouletteManager::isJackpot() const {
    return hitOption && hitOption->percent >= MULTIPLIERS[std::size(MULTIPLIERS) - 1];
}

// The largest amount times the last multiplier, the same entry isJackpot() tests for.
double GoldRouletteManager::topPrize() {
    return RewardLogic::roundGold(RewardLogic::incomePerSecond() * 60 * MiniGamePrize::REEL_MAX_MINUTES *
                                  MULTIPLIERS[std::size(MULTIPLIERS) - 1]);
}

void GoldRouletteManager::finish() {
    hasFinished = true;
    prize = makePrize();
    prizeDoubled = false;
    if (engine::SceneNode* audience = part("Canvas/Audience")) {
        engine::Tween::kill(audience, true);
        engine::Tween::localMoveY(audience, -700, 0.1f).loops(20, engine::LoopType::Yoyo);
    }
    engine::Ref<GoldRouletteManager> self(this);
    if (GameUtil* util = GameUtil::Instance()) {
        util->wait(1.0f, [self] {
            // The wait outlives this call, so the component is fetched again through the Ref. A
            // new game started meanwhile has cleared `hasFinished`, and the old result is then not
            // shown.
            if (GoldRouletteManager* g = self.get(); g && g->hasFinished) g->showResult();
        });
    } else {
        showResult();
    }
}

void GoldRouletteManager::showResult() {
    engine::SceneNode* wrapper = part("ResultCanvas/Wrapper");
    if (!wrapper) return;
    wrapper->setActive(true);
    // Filled in before the pop-in, so the frame never appears with old text.
    refreshPrize();
    ScreenFade::popIn(wrapper->find("ResultFrame"));
}

// Runs when the result opens and again after doubling, so `onPrizeShown` hears the raised amount
// too.
void GoldRouletteManager::refreshPrize() {
    engine::SceneNode* wrapper = part("ResultCanvas/Wrapper");
    if (!wrapper) return;
    if (onPrizeShown) onPrizeShown(prize);
    // Only the top multiplier is a jackpot; a half or a single win is not celebrated as one.
    setText(wrapper->find("ResultFrame/Title/Label"),
            isJackpot() ? StringWrapper::get("Jackpot!", "GOLD_ROULETTE_JACKPOT")
                        : StringWrapper::get("Nice spin!", "GOLD_ROULETTE_WIN"));
    setText(wrapper->find("ResultFrame/PrizeWrapper/PrizeLabel"),
            StringWrapper::get("You win [p1]", "PRIZE_YOU_WIN", {GoldLogic::getGoldStr(prize)}));
    engine::SceneNode* upgradeButton = wrapper->find("ResultFrame/ButtonWrapper/UpgradeButton");
    setInteractable(upgradeButton, !prizeDoubled);
    setText(upgradeButton ? upgradeButton->find("Label") : nullptr,
            prizeDoubled ? StringWrapper::get("Doubled!", "BUTTON_DOUBLED")
                         : StringWrapper::get("Double it", "BUTTON_DOUBLE_IT"));
}

void GoldRouletteManager::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "StopButton") {
        if (hasFinished || stop) return;
        stop = true;
        setInteractable(btn, false);
        if (engine::SceneNode* s = stage.get()) {
            // Each dog starts 0.1 s before its box but takes 0.1 s longer, so both reach the top
            // together: at 0.5 s for the first pair and 1.0 s for the second.
            jump(s->find("Dog01"), 200, 0.2f, 0.3f);
            jump(s->find("Box01"), 335, 0.1f, 0.4f);
            jump(s->find("Dog02"), 200, 0.2f, 0.8f);
            jump(s->find("Box02"), 335, 0.1f, 0.9f);
        }
    } else if (btn->name == "CloseButton") {
        close();
    } else if (btn->name == "UpgradeButton") {
        upgrade();
    }
}

void GoldRouletteManager::upgrade() {
    if (prizeDoubled) return;
    engine::Ref<GoldRouletteManager> self(this);
    QuillonAD::ADService::Instance()->showRewardAndGrant([self] {
        GoldRouletteManager* g = self.get();
        // Tested again when the ad grants its reward: two requests can be open before either pays,
        // and only the first may double the prize.
        if (!g || g->prizeDoubled) return;
        g->prize *= 2;
        g->prizeDoubled = true;
        g->refreshPrize();
    });
}

// With the callback cleared, a second close() pays nothing. awake() also uses this to start with
// both canvases hidden.
void GoldRouletteManager::close() {
    setActive(part("Canvas"), false);
    setActive(part("ResultCanvas"), false);
    // Cleared first: the caller may start the next game from inside its callback.
    Callback cb = std::move(callback);
    callback = nullptr;
    onPrizeShown = nullptr;
    if (cb) cb(Result{prize});
}

}  // namespace Tumblepaw::MiniGame
