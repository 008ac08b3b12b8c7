#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace engine {
class Canvas;
}

namespace Tumblepaw::MiniGame {

// One dart at a swinging target. Takes over the main camera while a throw runs and gives it
// back exactly in endGame().
class DartsManager : public engine::Component {
public:
    enum class GameFaze : int32_t { NONE = 0, GAMING = 1, JUDGE = 2, FINISH = 3 };
    enum class DartsFaze : int32_t { NONE = 0, START = 1, GOAL = 2 };

    static constexpr float DARTS_START_Y = -1.5f;
    static constexpr float DARTS_SPEED = 5;
    static constexpr float TARGET_SPEED = 2;
    static constexpr float CAMERA_SIZE = 2.5f;

    struct Game {
        float targetX = -1;
        float targetY = 0;
        float targetDirX = 1;
        float dartsY = DARTS_START_Y;
        GameFaze gameFaze = GameFaze::GAMING;
        DartsFaze dartsFaze = DartsFaze::NONE;
        float result = 0;
        std::function<void(float)> callback;
    };

    engine::Ref<engine::SceneNode> targetObject;
    engine::Ref<engine::SceneNode> dartsObject;
    std::optional<Game> game;
    engine::Vec3 cameraPosInit;
    float cameraSizeInit = 0;
    bool pillarboxInit = false;

    void startGame(std::function<void(float)> callback);
    void startGame();
    void endGame();
    void update() override;
    // The close control before the throw: the game ends with no score, no prize and no
    // cooldown, and `onLeave` runs. After the throw there is no way out but to finish.
    void leave();
    std::function<void()> onLeave;

    // The score of a dart that arrives with the target at `targetX` heading for `targetDirX`.
    static float judge(float targetX, float targetDirX);

private:
    // The world-space darts lie under every screen canvas; those below its own are switched
    // off while it runs.
    std::vector<engine::Ref<engine::Canvas>> covered_;
    void cover();
    void showClose(bool on);
};

}  // namespace Tumblepaw::MiniGame
