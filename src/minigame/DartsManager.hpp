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
    // Seconds the dart stays stuck where it hit, the target still, before the score is handed
    // over and the darts are put away: the player sees what was scored.
    static constexpr float HOLD_TIME = 0.6f;

    // The drawn board (Sprites/MiniGame/DartsBoard): ring edges as fractions of the picture's
    // width from its centre, bull first (its gold edge included), the last one the outer rim's
    // edge; the centre sits
    // BOARD_CENTRE_UP of the picture's height above the picture's middle (its shadow hangs
    // below). A dart beside the board scores MISS_SCORE.
    static constexpr float RING_EDGES[] = {20 / 200.0f, 36 / 200.0f, 54 / 200.0f, 72 / 200.0f, 96 / 200.0f};
    static constexpr float RING_SCORES[] = {100, 90, 80, 70, 60};
    static constexpr float MISS_SCORE = 50;
    static constexpr float BOARD_CENTRE_UP = 4 / 208.0f;
    // The dart's point lies this fraction of its picture's height below the picture's top.
    static constexpr float DART_TIP_DOWN = 4 / 200.0f;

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

    // The score of a dart whose point meets the board's plane at `tip`, against a board drawn
    // `boardWidth` wide with its centre at `centre` (world units): the ring it is stuck in.
    static float judge(engine::Vec2 tip, engine::Vec2 centre, float boardWidth);
    // Where the dart's point and the board's centre are drawn now, and the board's drawn width.
    engine::Vec2 dartTip() const;
    engine::Vec2 boardCentre(float* width) const;

private:
    // The world-space darts lie under every screen canvas; those below its own are switched
    // off while it runs.
    std::vector<engine::Ref<engine::Canvas>> covered_;
    float hold_ = 0;
    void cover();
    void showClose(bool on);
};

}  // namespace Tumblepaw::MiniGame
