/*
 * Starts the roulette, darts and balloon games for a caller and passes their outcome back through
 * a callback, and also delivers shop bags won as prizes. A bag goes onto a blank tile picked at
 * random, or its level joins a saved queue that the per-frame update empties from the front as
 * tiles free up. At start, prizes an earlier run left pending are handed out first. The queue
 * lives in the preference store, and the mayHold_ flag only tells whether reading it is
 * worthwhile.
 */
#include "minigame/MiniGameManager.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "board/MapManager.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "minigame/DartsManager.hpp"
#include "minigame/MiniBalloonGameCanvas.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "presentation/TemplateFinder.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw {

// Each refusal comes before the roulette is touched, so a spin in progress keeps its own callback.
// On false the new callback never runs, and the caller has to bring the HUD back itself.
bool MiniGameManager::showRoulette(MiniGame::RouletteManager::Callback callback) {
    MiniGame::RouletteManager* roulette = MiniGame::RouletteManager::i();
    if (!roulette) {
        engine::log::error("no roulette in the scene");
        return false;
    }
    if (roulette->isRunning()) {
        engine::log::warning("the roulette is busy with another spin");
        return false;
    }
    if (!roulette->canPlay()) {
        engine::log::warning("the roulette has nothing to spin: the shop sells no dog");
        return false;
    }
    roulette->initGame();
    roulette->callback = std::move(callback);
    return true;
}

void MiniGameManager::showDartsGame(std::function<void(float)> callback) {
    if (!dartsSceneNode) {
        auto tpl = TemplateFinder::getTemplate(DARTS_TEMPLATE);
        if (!tpl) {
            engine::log::error("no darts game template: {}", DARTS_TEMPLATE);
            return;
        }
        std::string err;
        dartsSceneNode = engine::instantiate(*tpl, nullptr, &err);
        if (!dartsSceneNode) {
            engine::log::error("darts game: {}", err);
            return;
        }
    }
    hideUI();
    auto* darts = dartsSceneNode->getComponent<MiniGame::DartsManager>();
    if (!darts) {
        engine::log::error("darts game has no DartsManager");
        return;
    }
    // The darts object can go away during the game, so the closure holds a Ref and checks it
    // before endGame. The caller's callback runs first, while the darts are still out.
    engine::Ref<MiniGame::DartsManager> ref(darts);
    darts->startGame([ref, callback = std::move(callback)](float score) {
        if (callback) callback(score);
        if (MiniGame::DartsManager* d = ref.get()) d->endGame();
    });
}

void MiniGameManager::showBalloonGame(std::function<void(float)> callback) {
    engine::Scene* scene = engine::Scene::current();
    auto* balloon = scene ? scene->findObjectOfType<MiniGame::MiniBalloonGameCanvas>(true) : nullptr;
    if (!balloon) {
        engine::log::error("no balloon game in the scene");
        return;
    }
    hideUI();
    balloon->init();
    balloon->onStop = std::move(callback);
    balloon->show();
}

// Shows the HUD, whatever its name says, and closes the animal shop if that is open. Callers that
// want the HUD gone must hide it after this call.
void MiniGameManager::hideUI() {
    if (auto* ui = UIModule::UIManager::i()) ui->show();
    // Closing a shop that is not open would only cost the player an interstitial.
    UIModule::UIAnimalShopCanvas* shop = UIModule::UIAnimalShopCanvas::find();
    if (shop && shop->wrapper && shop->wrapper->activeSelf()) shop->hide();
}

void MiniGameManager::showUI() {
    if (auto* ui = UIModule::UIManager::i()) ui->show();
}

// Reads the comma-separated levels: "3,7" gives 3 and 7. A piece that is not wholly a number ends
// the reading with a warning, so "3,x,7" gives only 3.
std::vector<int> MiniGameManager::heldShopBags() {
    std::vector<int> levels;
    const std::string text = engine::PreferenceStore::instance().getString(HELD_BAGS_KEY);
    for (size_t i = 0; i < text.size();) {
        size_t comma = std::min(text.find(',', i), text.size());
        int level = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + comma, level);
        if (ec != std::errc() || end != text.data() + comma) {
            engine::log::warning("bad held shop bags: {}", text);
            break;
        }
        levels.push_back(level);
        i = comma + 1;
    }
    return levels;
}

void MiniGameManager::saveHeldShopBags(const std::vector<int>& levels) {
    std::string text;
    for (int level : levels) text += (text.empty() ? "" : ",") + std::to_string(level);
    if (text.empty())
        engine::PreferenceStore::instance().deleteKey(HELD_BAGS_KEY);
    else
        engine::PreferenceStore::instance().setString(HELD_BAGS_KEY, text);
}

void MiniGameManager::clearHeldShopBags() {
    saveHeldShopBags({});
}

// Fails with the board unchanged when there is no map, no blank tile, no animal of that level or
// no box data for the tile picked; the callers then keep the bag queued.
bool MiniGameManager::placeShopBag(int level) {
    MapManager* map = MapManager::i();
    auto blanks = map ? map->getBlankList() : MapManager::NodeList{};
    auto animal = MasterLogic::getAnimalMaster(level);
    if (blanks.empty() || !animal) return false;
    engine::SceneNode* tile = blanks[engine::Random::range(0, static_cast<int>(blanks.size()))].get();
    auto box = MapManager::getBoxData(tile);
    if (!box) return false;
    map->createBasketForShopBag(box, animal);
    return true;
}

void MiniGameManager::giveShopBag(const std::shared_ptr<const AnimalMaster>& animalMaster) {
    if (!animalMaster) return;
    std::vector<int> held = heldShopBags();
    // Bags already waiting go first.
    if (held.empty() && placeShopBag(animalMaster->level)) return;
    held.push_back(animalMaster->level);
    saveHeldShopBags(held);
    // Wakes update, which stops reading the store once it has found the queue empty.
    mayHold_ = true;
    engine::log::info("the board is full: a level {} shop bag waits for a free tile", animalMaster->level);
}

void MiniGameManager::start() {
    using Game = MiniGamePrize::Game;
    if (const double gold = MiniGamePrize::pending(Game::GOLD_ROULETTE); gold > 0) {
        // The record is cleared before the payment, so a later start cannot pay the same prize
        // again.
        MiniGamePrize::clearPending(Game::GOLD_ROULETTE);
        MiniGamePrize::grantGold(Game::GOLD_ROULETTE, gold);
        engine::log::info("paid the gold roulette's prize of {} won before the game ended", gold);
    }
    const double level = MiniGamePrize::pending(Game::ROULETTE);
    // With the animal table empty the level cannot be looked up, so the record stays for a later
    // start.
    if (level > 0 && !MasterManager::animalMasterList.empty()) {
        MiniGamePrize::clearPending(Game::ROULETTE);
        if (auto animal = MasterLogic::getAnimalMaster(static_cast<int>(level))) {
            giveShopBag(animal);
            MiniGamePrize::grantOther(Game::ROULETTE);
            engine::log::info("gave the roulette's level {} bag won before the game ended", animal->level);
        } else {
            engine::log::warning("the roulette's pending prize of unknown level {} is dropped", level);
        }
    }
}

// Handles at most one bag a frame, the oldest first. mayHold_ begins true so that bags saved by an
// earlier run are found; after the last bag leaves, the next call reads an empty queue and clears
// the flag.
void MiniGameManager::update() {
    if (!mayHold_) return;
    std::vector<int> held = heldShopBags();
    if (held.empty()) {
        mayHold_ = false;
        return;
    }
    MapManager* map = MapManager::i();
    if (!map || map->isFull()) return;
    // Without the animal table no level is known: the bags wait for a start that has it.
    if (MasterManager::animalMasterList.empty()) return;
    if (!MasterLogic::getAnimalMaster(held.front())) {
        engine::log::warning("a held shop bag of unknown level {} is dropped", held.front());
    } else if (!placeShopBag(held.front())) {
        return;
    }
    // Reached by a placed bag and by a dropped one; without the erase, a level that no longer
    // exists would block the bags behind it.
    held.erase(held.begin());
    saveHeldShopBags(held);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MiniGameManager>("MiniGameManager")
                            .op("hideUI", &MiniGameManager::hideUI)
                            .op("showUI", &MiniGameManager::showUI)
                            .done();
}

}  // namespace Tumblepaw
