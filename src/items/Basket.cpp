/*
 * Opens a gift standing on a tile and puts its content into the game. A tap passes through a short
 * wait to open(), which marks the basket as opened and branches on its kind. Shop bags, treasures
 * and tools are used up at once; eggs and darts stay on the board until their scene calls back,
 * and become tappable again if that scene cannot start. Using up a basket removes its record and
 * node but leaves the tile's type alone, so each path fetches the tile first and then fills or
 * blanks it.
 */
#include "items/Basket.hpp"

#include <algorithm>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "items/TapMoveSelection.hpp"
#include "master/MasterManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLedger.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "services/GameUtil.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/QuestLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<Basket>("Basket").op("open", &Basket::open).done();
}

void Basket::init(std::shared_ptr<BasketData> data) {
    basketData = std::move(data);
    auto tile = getBoxData();
    // Without a tile the basket drops where it already stands.
    engine::Vec3 p = tile ? MapLogic::getWorldPosition(*tile) : node()->position();
    node()->setPosition({p.x, p.y + 0.2f, 0});
    engine::Tween::moveY(node(), p.y, 0.3f);
}

void Basket::destroy() {
    // Taken off the board first, while the node is still intact, so the board does not keep an
    // entry for a destroyed object.
    if (MapManager* map = MapManager::i()) map->removeBoxItem(node());
    node()->destroy();
}

std::shared_ptr<BoxData> Basket::getBoxData() const {
    // Looked up from the record on each call, so the answer follows a change of boxMasterId.
    return basketData ? MapLogic::getBoxData(basketData->boxMasterId) : nullptr;
}

void Basket::start() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

void Basket::onGesture(const engine::Notification& notification) {
    if (notification.get<engine::Ref<engine::SceneNode>>("sceneNode").get() != node()) return;
    if (TapMoveSelection::sendTo(node())) return;  // the selected dog swaps with the basket
    GameUtil* util = GameUtil::Instance();
    if (!util) return;
    // The basket may be gone before the wait ends, so the callback holds a reference and checks it
    // instead of capturing this.
    engine::Ref<Basket> self(this);
    util->wait(0.1f, [self] {
        if (Basket* b = self.get()) b->open();
    });
}

// The component keeps its own pointer to the record, so callers can still read basketData
// afterwards. The tile is not touched: the caller must put something new on it or set it to BLANK.
void Basket::consume() {
    if (DatabaseManager* db = DatabaseManager::i()) {
        auto& list = db->boxItemDataList;
        // Compares pointers, not contents, so another basket with equal values is not removed by
        // mistake. The cast gives the search the list's element type.
        auto it = std::find(list.begin(), list.end(), std::static_pointer_cast<BoxItemAbst>(basketData));
        if (it != list.end()) list.erase(it);
    }
    destroy();
}

void Basket::open() {
    // Opening takes a while for some kinds (a dialog, the roulette); a second tap meanwhile
    // must not open the basket again.
    if (hasOpened) return;
    // One egg or roulette at a time: a basket tapped while another one's opens stays closed.
    if (basketData && waitsForAnotherOpening(basketData->basketType)) return;
    // Set after both refusals above, so a basket that has to wait can be tapped again and earns no
    // quest progress for the refused tap.
    hasOpened = true;
    QuestLogic::addProgress(QuestLogic::Kind::OPEN_BASKETS);
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->userConfigData && db->userConfigData->vibration) VibrationWrapper::impact(2);
    if (!basketData) return;

    switch (basketData->basketType) {
        case BasketType::ANIMAL:
            openAnimal();
            break;
        case BasketType::SHOPBAG:
            openShopBag();
            break;
        case BasketType::TREASURE:
            openTreasure();
            break;
        case BasketType::DARTS:
            openDarts();
            break;
        case BasketType::HOLD:
        case BasketType::QUICK_MERGE:
        case BasketType::NO_ADS:
        case BasketType::SPANW_LEVEL:
        case BasketType::SPAWN_SPEED:
        case BasketType::GIFT_RATE:
        case BasketType::DOUBLE_MODE:
            openTool();
            break;
    }
}

void Basket::openAnimal() {
    UIModule::BascketOpenCanvas* canvas = UIModule::BascketOpenCanvas::find();
    if (!canvas) {
        // Without the egg scene the basket stays closed, so the player can try again.
        hasOpened = false;
        return;
    }
    // The basket waits, opened, until the egg scene hands back the animal.
    engine::Ref<Basket> self(this);
    // The scene answers through this callback, possibly long after the tap, so the basket is
    // looked up again through its reference. Show itself only tells whether the scene started.
    const bool shown = canvas->show([self](std::shared_ptr<const AnimalMaster> animalMaster) {
        Basket* basket = self.get();
        if (!basket) return;
        if (!animalMaster) {
            engine::log::error("basket-open scene chose no animal");
            // No animal means nothing to put on the tile, so the basket stays and can be opened
            // again.
            basket->hasOpened = false;
            return;
        }
        auto tile = basket->getBoxData();
        // The old record goes before the new animal is created, so two items do not claim the same
        // tile. The tile was fetched above because the basket leaves the board here.
        basket->consume();
        if (MapManager* map = MapManager::i()) map->createAnimal(tile, animalMaster);
    });
    if (!shown) hasOpened = false;
}

void Basket::openShopBag() {
    auto tile = getBoxData();
    consume();
    std::shared_ptr<const AnimalMaster> row;
    // The first row with the bag's level wins.
    for (const auto& m : MasterManager::animalMasterList)
        if (m->level == basketData->level) {
            row = m;
            break;
        }
    if (!row) {
        engine::log::error("shop bag of unknown level {}", basketData->level);
        // No animal takes the tile in this case, so it is freed here; otherwise it would stay
        // marked as occupied with nothing on it.
        if (tile) tile->boxType = BoxType::BLANK;
        return;
    }
    if (MapManager* map = MapManager::i()) map->createAnimal(tile, row);
}

void Basket::openTreasure() {
    auto tile = getBoxData();
    consume();
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData) return;
    double earn = RewardLogic::goldForMinutes(AwayLogic::TREASURE_MINUTES);
    // Doubled before the payment, so the ledger and the dialog get the same figure: a base of 500
    // pays and shows 1000 in double mode.
    if (ToolLogic::isDoubleMode()) earn *= 2;
    GoldLedger::pay(*db->playerData, earn, GoldLedger::Source::TREASURE);
    if (auto* dialogs = UIModule::DialogManager::i()) dialogs->showTreasureBonus(earn);
    if (tile) tile->boxType = BoxType::BLANK;
}

void Basket::openDarts() {
    // The basket stays on its tile until the roulette hands back the won dog.
    engine::Ref<Basket> self(this);
    MiniGameManager* host = MiniGameManager::i();
    // A missing host and a refusal by the roulette end in the same branch, where the basket is
    // closed again.
    if (!host || !host->showRoulette([self](const MiniGame::RouletteManager::Result& r) {
            if (Basket* b = self.get()) b->onRouletteResult(r.animalMaster);
        })) {
        engine::log::warning("no roulette for the darts basket on tile {}", basketData->boxMasterId);
        hasOpened = false;  // closed again, so it can be tapped once the roulette is free
    }
}

// Each kind waits only for its own scene: a running roulette does not hold back an egg, nor an
// open egg a darts basket. The remaining kinds open without waiting.
bool Basket::waitsForAnotherOpening(BasketType type) {
    if (type == BasketType::ANIMAL) {
        engine::Scene* scene = engine::Scene::current();
        auto* canvas = scene ? scene->findObjectOfType<UIModule::BascketOpenCanvas>() : nullptr;
        return canvas && canvas->isOpening();
    }
    if (type == BasketType::DARTS) {
        MiniGame::RouletteManager* roulette = MiniGame::RouletteManager::i();
        return roulette && roulette->isRunning();
    }
    return false;
}

// The prize does not appear as an animal straight away. A shop bag takes over the tile, and
// opening that one goes through openShopBag.
void Basket::onRouletteResult(const std::shared_ptr<const AnimalMaster>& animalMaster) {
    auto tile = getBoxData();
    consume();
    if (MapManager* map = MapManager::i()) map->createBasketForShopBag(tile, animalMaster);
}

void Basket::openTool() {
    auto tile = getBoxData();
    consume();
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->userOptionData) {
        UserOptionData& o = *db->userOptionData;
        // The date fields below store the moment of opening, not an end time. A HOLD basket opened
        // at 10:00 and another at 10:05 leave 10:05 stored, so the time left from the first is not
        // added on.
        const engine::DateTime now = Quillon::DateUtil::getNow();
        // Opening a tool whose window still runs restarts it; the counted tools add up.
        switch (basketData->basketType) {
            case BasketType::HOLD:
                o.holdButtonFreeDate = now;
                break;
            case BasketType::QUICK_MERGE:
                o.quickMergeFreeDate = now;
                break;
            case BasketType::NO_ADS:
                o.noAdsFreeDate = now;
                break;
            case BasketType::SPANW_LEVEL:
                // Counted tools raise the count and renew one shared date: a count of 2 becomes 3,
                // and the new date applies to all three.
                o.spawnLevelFree += 1;
                o.spawnLevelFreeDate = now;
                break;
            case BasketType::SPAWN_SPEED:
                o.spawnSpeedFree += 1;
                o.spawnSpeedFreeDate = now;
                break;
            case BasketType::GIFT_RATE:
                o.giftRateFree += 1;
                o.giftRateFreeDate = now;
                break;
            case BasketType::DOUBLE_MODE:
                o.lastDoubleDate = now;
                break;
            default:
                break;
        }
    }
    // A tool leaves nothing behind on the board, so its tile becomes free.
    if (tile) tile->boxType = BoxType::BLANK;
    // Posted after the fields are written, so an observer that reads them finds the new values.
    engine::NotificationCenter::instance().post(this, "onChangeTools");
}

}  // namespace Tumblepaw::BoxItemModule
