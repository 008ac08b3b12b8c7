#pragma once
#include <optional>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::MiniGame {

// A row of coins laid out whenever its scene object becomes active.
class CoinManager : public engine::Component {
public:
    static constexpr float STEP_X = 0.3f;

    struct Game {
        int32_t max = 30;
    };

    engine::Ref<engine::SceneNode> wrapper;
    std::optional<Game> game;
    std::vector<engine::Ref<engine::SceneNode>> coinList;

    void onEnable() override;
    void startGame();
};

}  // namespace Tumblepaw::MiniGame
