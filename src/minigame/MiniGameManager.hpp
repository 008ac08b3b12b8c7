#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/ManagerBase.hpp"
#include "master/AnimalMaster.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// The one way into the mini-games: finds or creates their scene objects, puts the HUD in the
// state they expect and hands their outcome back to the caller.
class MiniGameManager : public ManagerBase<MiniGameManager> {
public:
    static constexpr const char* DARTS_TEMPLATE = "Templates/ForMiniGame/DartsGame";

    // Created on the first darts game and kept for the later ones.
    engine::Ref<engine::SceneNode> dartsSceneNode;

    // `callback` gets the won dog when the player closes the roulette's result. False when
    // there is no roulette or the shop sells nothing to put on its strip.
    bool showRoulette(MiniGame::RouletteManager::Callback callback);
    // `callback` gets the score (50 to 100) before the darts are put away.
    void showDartsGame(std::function<void(float)> callback);
    // `callback` gets the size the balloon stopped at.
    void showBalloonGame(std::function<void(float)> callback);
    void hideUI();
    void showUI();

    // A shop bag won in a mini-game: on a free tile now, or held (and saved) until a tile
    // frees, so a full board never swallows a prize.
    void giveShopBag(const std::shared_ptr<const AnimalMaster>& animalMaster);
    // Levels of the bags waiting for a free tile, oldest first.
    static std::vector<int> heldShopBags();
    static void clearHeldShopBags();
    static constexpr const char* HELD_BAGS_KEY = "MINI_GAME_HELD_BAGS";

    // After the game clock, before the drop timer: a freed tile goes to a held bag first.
    int executionOrder() const override { return -400; }
    // Pays the prizes a game that ended on a result screen left pending.
    void start() override;
    void update() override;

private:
    static void saveHeldShopBags(const std::vector<int>& levels);
    bool placeShopBag(int level);
    // Whether the store may hold bags; saves reading it every frame.
    bool mayHold_ = true;
};

}  // namespace Tumblepaw
