#include "minigame/CoinManager.hpp"

#include <string>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::MiniGame {

void CoinManager::onEnable() {
    startGame();
}

void CoinManager::startGame() {
    engine::SceneNode* w = node()->child(0);
    if (!w) {
        engine::log::error("coin game has no wrapper");
        return;
    }
    wrapper = w;
    w->setActive(true);
    game = Game{};
    engine::SceneNode* templ = w->find("Templates/Coin");
    if (!templ) {
        engine::log::error("coin game has no coin template");
        return;
    }
    // Every activation lays the row out afresh rather than adding another on top.
    for (auto& c : coinList)
        if (engine::SceneNode* n = c.get()) n->destroy();
    coinList.clear();
    engine::SceneNode* prev = nullptr;
    for (int32_t i = 0; i < game->max; ++i) {
        std::string err;
        engine::SceneNode* coin = engine::cloneNode(*templ, w, &err);
        if (!coin) {
            engine::log::error("coin copy failed: {}", err);
            return;
        }
        coin->name = "Coin" + std::to_string(i);
        // Each coin one step right of the one before, in the wrapper's own space, so the row
        // reads the same wherever the wrapper sits on screen.
        engine::Vec3 at{0, 0, 0};
        if (prev) at = prev->localPosition + engine::Vec3{STEP_X, 0, 0};
        coin->localPosition = at;
        coin->setActive(true);
        coinList.emplace_back(coin);
        prev = coin;
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<CoinManager>("CoinManager")
                            .op("startGame", &CoinManager::startGame)
                            .done();
}

}  // namespace Tumblepaw::MiniGame
