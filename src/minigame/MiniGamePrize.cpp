/*
 * Works out what a mini-game pays, pays it, and keeps two records per game in the preference
 * store: the time of its last prize, which sets the wait for the next, and a prize shown but not
 * yet collected. Granting writes the first; the caller sets and clears the second around its
 * result screen. An unreadable record is logged and treated as none.
 */
#include "minigame/MiniGamePrize.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "rules/GoldLedger.hpp"
#include "rules/RewardLogic.hpp"
#include "ui/QuestLogic.hpp"

namespace Tumblepaw {

// pendingKey cuts off the prefix these names share, so the two must change together.
std::string MiniGamePrize::key(Game game) {
    switch (game) {
        case Game::ROULETTE:
            return "MINI_GAME_PRIZE_TIME_ROULETTE";
        case Game::GOLD_ROULETTE:
            return "MINI_GAME_PRIZE_TIME_GOLD_ROULETTE";
        case Game::DARTS:
            return "MINI_GAME_PRIZE_TIME_DARTS";
        case Game::BALLOON:
            return "MINI_GAME_PRIZE_TIME_BALLOON";
    }
    return "MINI_GAME_PRIZE_TIME";
}

// Gives the seconds left of the cooldown: a stamp 90 seconds old leaves 210, and no stamp or an
// unreadable one leaves 0, so the game is ready.
double MiniGamePrize::remaining(Game game) {
    const std::string text = engine::PreferenceStore::instance().getString(key(game));
    if (text.empty()) return 0;
    int64_t last = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), last);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::log::warning("bad mini-game prize time: {}", text);
        return 0;
    }
    const double since = static_cast<double>(Quillon::DateUtil::getNow().ticks - last) /
                         static_cast<double>(engine::DateTime::kTicksPerSecond);
    // A stamp ahead of the clock (set back since) counts from now, so the rest lasts its five
    // minutes and no longer.
    if (since < 0) {
        start(game);
        return COOLDOWN;
    }
    return std::clamp(COOLDOWN - since, 0.0, COOLDOWN);
}

void MiniGamePrize::start(Game game) {
    engine::PreferenceStore::instance().setString(key(game),
                                                  std::to_string(Quillon::DateUtil::getNow().ticks));
}

double MiniGamePrize::minutes(double m) {
    return RewardLogic::goldForMinutes(m);
}

// Scores below 50 count as 50, so the darts pay about half the top prize at least; a 72 pays 72
// percent of it, then rounded.
double MiniGamePrize::dartsPrize(float score) {
    return RewardLogic::roundGold(topPrize() * std::clamp(static_cast<double>(score), 50.0, 100.0) / 100.0);
}

double MiniGamePrize::balloonPrize(float size) {
    // A burst balloon pays a tenth of the top prize whatever its size, so this case comes first.
    if (balloonPopped(size)) return RewardLogic::roundGold(topPrize() * 0.1);
    return RewardLogic::roundGold(topPrize() * std::clamp(static_cast<double>(size), 0.0, 5.0) / BALLOON_MAX);
}

double MiniGamePrize::grantGold(Game game, double gold) {
    DatabaseManager* db = DatabaseManager::i();
    // Written as !(gold > 0) to turn away NaN too. Returning 0 here starts no wait, so a payment
    // that was not made does not use up the game's prize.
    if (!db || !db->playerData || !(gold > 0) || !std::isfinite(gold)) return 0;
    GoldLedger::pay(*db->playerData, gold, GoldLedger::Source::MINI_GAME);
    QuestLogic::addProgress(QuestLogic::Kind::MINI_GAME);
    db->save();
    start(game);
    return gold;
}

void MiniGamePrize::grantOther(Game game) {
    QuestLogic::addProgress(QuestLogic::Kind::MINI_GAME);
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    start(game);
}

namespace {
std::string pendingKey(MiniGamePrize::Game game) {
    // Turns MINI_GAME_PRIZE_TIME_DARTS into MINI_GAME_PENDING_DARTS.
    return "MINI_GAME_PENDING_" +
           MiniGamePrize::key(game).substr(std::string("MINI_GAME_PRIZE_TIME_").size());
}
}  // namespace

void MiniGamePrize::setPending(Game game, double amount) {
    if (!(amount > 0) || !std::isfinite(amount)) return clearPending(game);
    char buf[32];
    // The shortest text of a double takes at most 24 characters, so it fits the buffer and ec
    // needs no check.
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, amount);  // the shortest text that reads back exactly
    engine::PreferenceStore::instance().setString(pendingKey(game), std::string(buf, end));
}

void MiniGamePrize::clearPending(Game game) {
    engine::PreferenceStore::instance().deleteKey(pendingKey(game));
}

double MiniGamePrize::pending(Game game) {
    const std::string text = engine::PreferenceStore::instance().getString(pendingKey(game));
    double amount = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // from_chars also accepts inf and nan, hence the isfinite test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(amount) ||
        amount < 0) {
        if (!text.empty()) engine::log::warning("bad pending mini-game prize: {}", text);
        return 0;
    }
    return amount;
}

std::string MiniGamePrize::remainingStr(Game game) {
    // Rounded up so that 0:00 is not shown while time remains: 0.3 seconds reads 0:01 and 59.2
    // reads 1:00.
    const int s = static_cast<int>(std::ceil(remaining(game)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace Tumblepaw
