#include "minigame/MiniGameManager.hpp"

#include <string>

#include "minigame/DartsManager.hpp"
#include "minigame/MiniBalloonGameCanvas.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "presentation/TemplateFinder.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw {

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

void MiniGameManager::hideUI() {
    if (auto* ui = UIModule::UIManager::i()) ui->show();
    // Closing a shop that is not open would only cost the player an interstitial.
    UIModule::UIAnimalShopCanvas* shop = UIModule::UIAnimalShopCanvas::find();
    if (shop && shop->wrapper && shop->wrapper->activeSelf()) shop->hide();
}

void MiniGameManager::showUI() {
    if (auto* ui = UIModule::UIManager::i()) ui->show();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MiniGameManager>("MiniGameManager")
                            .op("hideUI", &MiniGameManager::hideUI)
                            .op("showUI", &MiniGameManager::showUI)
                            .done();
}

}  // namespace Tumblepaw
