#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ManagerBase.hpp"
#include "platform/scene/Object.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw::MiniGame {

// A two-reel slot machine: gold amounts of one to five minutes of the player's income times a
// multiplier.
// Both reels tick every tenth of a second; Stop halts the gold reel, then the multiplier.
class GoldRouletteManager : public ManagerBase<GoldRouletteManager> {
public:
    struct Item {
        double gold = 0;
    };
    struct ItemOption {
        float percent = 0;
    };
    struct Result {
        double gold = 0;
    };
    using Callback = std::function<void(const Result&)>;

    engine::Ref<engine::SceneNode> stage;
    std::vector<Item> itemList;
    std::vector<ItemOption> itemOptionList;
    bool stop = false;
    std::optional<Item> hit;
    std::optional<ItemOption> hitOption;
    Callback callback;
    // Told the prize each time the result shows it (once more after a doubling).
    std::function<void(double)> onPrizeShown;
    bool hasFinished = true;
    float _time = 0;
    int32_t _index = 0;
    int32_t _indexOption = 0;
    float _stopTime = 0;
    // What the player takes home; doubled once by a reward video.
    double prize = 0;
    bool prizeDoubled = false;

    static constexpr int REEL_SIZE = 20;
    static constexpr float TICK = 0.1f;
    static constexpr float GOLD_STOP = 0.5f;
    static constexpr float OPTION_STOP = 1.0f;
    static constexpr float FINISH = 1.2f;
    static constexpr float MULTIPLIERS[] = {0.5f, 1, 2, 3};
    // The most one game can pay before a video: the top of the gold reel times the top multiplier.
    static double topPrize();
    // The most a game can pay with the video that doubles it: what the menu promises.
    static double topPrizeWithVideo() { return 2 * topPrize(); }
    // The reels stopped on the top multiplier.
    bool isJackpot() const;

    void awake() override;
    void update() override;

    // Starts a game; `callback` gets Result{prize} once, when the result screen is closed.
    void showGame(Callback callback);
    void initGame();
    void onClickButton(engine::SceneNode* btn);
    void close();

    // The reels' contents for the player's current level.
    void createItemsGold();
    // What the reels show: hit.gold x hitOption.percent, as the screen writes it; 0 before both
    // reels stopped.
    double makePrize() const;

private:
    void finish();
    void showResult();
    void refreshReels();
    void refreshPrize();
    void upgrade();
    engine::SceneNode* part(const char* path) const;
};

}  // namespace Tumblepaw::MiniGame
