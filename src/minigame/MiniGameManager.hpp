#pragma once
#include <functional>

#include "core/ManagerBase.hpp"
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
};

}  // namespace Tumblepaw
