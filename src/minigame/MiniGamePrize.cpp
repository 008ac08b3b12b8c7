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
#include "rules/GoldLogic.hpp"

namespace Tumblepaw {

double MiniGamePrize::remaining() {
    const std::string text = engine::PreferenceStore::instance().getString(KEY);
    if (text.empty()) return 0;
    int64_t last = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), last);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::log::warning("bad mini-game prize time: {}", text);
        return 0;
    }
    const double since = static_cast<double>(Quillon::DateUtil::getNow().ticks - last) /
                         static_cast<double>(engine::DateTime::kTicksPerSecond);
    return std::clamp(COOLDOWN - since, 0.0, COOLDOWN);
}

void MiniGamePrize::start() {
    engine::PreferenceStore::instance().setString(KEY, std::to_string(Quillon::DateUtil::getNow().ticks));
}

double MiniGamePrize::treasureBonus() {
    DatabaseManager* db = DatabaseManager::i();
    int level = db && db->playerData ? db->playerData->level : 1;
    return GoldLogic::makeTreasureBonus(level);
}

double MiniGamePrize::dartsPrize(float score) {
    return treasureBonus() * std::clamp(static_cast<double>(score), 50.0, 100.0) / 100.0 * 0.5;
}

double MiniGamePrize::balloonPrize(float size) {
    if (balloonPopped(size)) return treasureBonus() * 0.05;
    return treasureBonus() * 0.1 * std::max(0.0f, size);
}

double MiniGamePrize::grantGold(double gold) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData || !(gold > 0)) return 0;
    db->playerData->gold += gold;
    db->save();
    start();
    return gold;
}

void MiniGamePrize::grantOther() {
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    start();
}

std::string MiniGamePrize::remainingStr() {
    const int s = static_cast<int>(std::ceil(remaining()));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace Tumblepaw
