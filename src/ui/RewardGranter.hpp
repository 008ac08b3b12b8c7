#pragma once
#include <vector>

#include "platform/scene/Object.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw::UIModule {

// Pays the rewards of missions and the daily gift onto the board and into the records.
class RewardGranter {
public:
    // What grants paid while a Collect was open, so the screen that asked can show each piece
    // going where it went.
    struct Receipt {
        double gold = 0;
        // The baskets put on the board, and how many wait for a free tile.
        std::vector<engine::Ref<engine::SceneNode>> baskets;
        int held = 0;
        bool doubleMode = false;
    };
    // Writes every grant made in its lifetime into `receipt`; grants made outside any (a quest
    // paid as the day turns) are paid just the same, unseen.
    class Collect {
    public:
        explicit Collect(Receipt& receipt);
        ~Collect();
        Collect(const Collect&) = delete;
        Collect& operator=(const Collect&) = delete;

    private:
        Receipt* previous_;
    };

    // Free tiles on the board now.
    static int freeTiles();
    // Adds `gold` to the player. Returns what was added (0 without a player or for no gold).
    static double grantGold(double gold);
    // Gift baskets on `count` random free tiles; those that find no free tile are held (and
    // saved) and drop as tiles free up, so a full board never costs a reward. False only for a
    // negative count or no board.
    static bool grantBaskets(int count);
    // Baskets still waiting for a free tile.
    static int heldBaskets();
    // Puts held baskets on free tiles; called every frame, before the drop timer.
    static void placeHeldBaskets();
    // A restart ends the board they were meant for.
    static void clearHeldBaskets();
    static constexpr const char* HELD_BASKETS_KEY = "HELD_GIFT_BASKETS";
    // Starts the double-income window now.
    static void grantDoubleMode();

private:
    static void saveHeld(int count);
    static inline Receipt* receipt_ = nullptr;
};

}  // namespace Tumblepaw::UIModule
