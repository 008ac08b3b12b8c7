/*
 * Hands out gold, gift baskets and double mode, and notes each in the current receipt if a caller
 * has opened one with Collect. Baskets that find no free tile are counted in the preference store,
 * and placeHeldBaskets() puts them down once there is room.
 */
#include "ui/RewardGranter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "rules/GoldLedger.hpp"

namespace Tumblepaw::UIModule {

// The earlier receipt is kept and put back by the destructor, so collectors can nest; the inner
// one alone records while it lives. The receipt must outlive its Collect.
RewardGranter::Collect::Collect(Receipt& receipt) : previous_(receipt_) {
    receipt_ = &receipt;
}

RewardGranter::Collect::~Collect() {
    receipt_ = previous_;
}

int RewardGranter::freeTiles() {
    MapManager* map = MapManager::i();
    return map ? static_cast<int>(map->getBlankList().size()) : 0;
}

double RewardGranter::grantGold(double gold) {
    DatabaseManager* db = DatabaseManager::i();
    // Written as !(gold > 0) so that NaN is refused along with zero and negative amounts.
    if (!db || !db->playerData || !(gold > 0) || !std::isfinite(gold)) return 0;
    const double paid = GoldLedger::pay(*db->playerData, gold, GoldLedger::Source::REWARD);
    // The receipt counts what the ledger returned, not what was asked for.
    if (receipt_) receipt_->gold += paid;
    return paid;
}

namespace {
// Each pass removes the picked tile from the list, so no tile is used twice and the loop ends even
// if a tile has no box data. The result may be less than count.
int placeOnFreeTiles(MapManager& map, int count, RewardGranter::Receipt* receipt) {
    auto blanks = map.getBlankList();
    int placed = 0;
    while (placed < count && !blanks.empty()) {
        const int pick = engine::Random::range(0, static_cast<int>(blanks.size()));
        if (auto box = MapManager::getBoxData(blanks[static_cast<size_t>(pick)].get())) {
            engine::SceneNode* basket = map.createBasket(box, BasketType::ANIMAL);
            if (receipt && basket) receipt->baskets.emplace_back(basket);
            ++placed;
        }
        blanks.erase(blanks.begin() + pick);
    }
    return placed;
}
}  // namespace

// True means the baskets were accepted, not that they are on the board. With none waiting, 3 asked
// for and 1 free tile, 1 is placed and 2 are stored. With 2 already waiting, none is placed and 5
// are stored.
bool RewardGranter::grantBaskets(int count) {
    MapManager* map = MapManager::i();
    if (!map || count < 0) return false;
    // Baskets already waiting go first.
    const int held = heldBaskets();
    const int placed = held > 0 ? 0 : placeOnFreeTiles(*map, count, receipt_);
    if (receipt_) receipt_->held += count - placed;
    if (placed < count) {
        saveHeld(held + count - placed);
        engine::log::info("the board is full: {} gift baskets wait for a free tile", held + count - placed);
    }
    return true;
}

int RewardGranter::heldBaskets() {
    // Asked every frame: a quiet board must not build the key or copy a value each time.
    static const std::string key = HELD_BASKETS_KEY;
    const engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (!store.hasKey(key)) return 0;
    const std::string text = store.getString(key);
    if (text.empty()) return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The number must fill the whole text, so "3x" counts as damaged rather than as 3.
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) {
        engine::log::warning("bad held gift baskets: {}", text);
        return 0;
    }
    return std::min(n, 1000);  // a damaged value must not flood every future board
}

// At zero the key is deleted, which lets heldBaskets() return at its first check.
void RewardGranter::saveHeld(int count) {
    if (count <= 0)
        engine::PreferenceStore::instance().deleteKey(HELD_BASKETS_KEY);
    else
        engine::PreferenceStore::instance().setString(HELD_BASKETS_KEY, std::to_string(count));
}

void RewardGranter::placeHeldBaskets() {
    const int held = heldBaskets();
    MapManager* map = MapManager::i();
    if (held <= 0 || !map || map->isFull()) return;
    // Passes no receipt, since these baskets were noted as held when they were granted. With 5
    // waiting and 2 free tiles, 3 stay stored.
    saveHeld(held - placeOnFreeTiles(*map, held, nullptr));
}

void RewardGranter::clearHeldBaskets() {
    saveHeld(0);
}

void RewardGranter::grantDoubleMode() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->userOptionData) return;
    // The date is overwritten, so a second grant replaces the first instead of adding to it.
    db->userOptionData->lastDoubleDate = Quillon::DateUtil::getNow();
    if (receipt_) receipt_->doubleMode = true;
}

}  // namespace Tumblepaw::UIModule
