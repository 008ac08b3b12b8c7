#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerBase.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Object.hpp"
#include "ui/RewardGranter.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw::UIModule {

// Shows what a claim or a sale gave and where it went: the amount written once where it was
// earned, a few coins along a short arc into the gold pill (which counts up as they land), each
// basket to its tile (where it appears as it lands), baskets that wait for room to the drop
// bar's egg, and a double-income window to its button. With reduced motion nothing flies: the
// amount shows where it was earned, the pill counts up and the baskets simply appear.
class ClaimFlight : public ManagerBase<ClaimFlight> {
public:
    static constexpr const char* TEMPLATE = "Templates/ForEffect/ClaimFlightCanvas";
    static constexpr int COINS = 5;
    static constexpr float FLY = 0.55f;        // one piece's flight, seconds
    static constexpr float STAGGER = 0.07f;    // between one coin and the next
    static constexpr float COUNT_TAIL = 0.2f;  // the pill's count goes on this long after the last coin
    static constexpr float AMOUNT_LIFE = 1.1f;

    // The scene's flight layer, made from its template when the scene has none.
    static ClaimFlight* get();
    // A control's centre on the screen (pixels, origin bottom-left).
    static std::optional<engine::Vec2> centreOf(const engine::SceneNode* control);

    // The whole receipt from the point: gold at once, the rest after `laterDelay` seconds (once
    // the screen that covered the board has gone).
    void play(engine::Vec2 from, const RewardGranter::Receipt& receipt, float laterDelay = 0);
    // `amount` of gold earned at the point.
    void gold(engine::Vec2 from, double amount);

    // Gold paid but still on its way: the pill shows the player's gold less this.
    static double withheldGold();
    void update() override;
    void onDestroy() override;

private:
    enum class Kind { COIN, BASKET, HELD_BASKET, DOUBLE };
    struct Piece {
        Kind kind = Kind::COIN;
        engine::Ref<engine::SceneNode> sprite;
        engine::Ref<engine::SceneNode> basket;  // the board's basket, hidden until it lands
        engine::Vec2 from, to;                  // screen pixels
        float delay = 0;
        float age = 0;
    };
    struct Gold {
        double amount = 0;
        float firstLand = 0;
        float lastLand = 0;
        float age = 0;
    };
    struct Amount {
        engine::Ref<engine::SceneNode> label;
        engine::Vec2 at;
        float age = 0;
    };

    engine::SceneNode* copyOf(const char* name);
    engine::SceneNode* hudNode(const char* path) const;
    std::optional<engine::Vec2> tileScreenPoint(const engine::SceneNode& basket) const;
    void writeAmount(engine::Vec2 at, const std::string& text);
    void fly(Kind kind, engine::Vec2 from, engine::Vec2 to, float delay, engine::SceneNode* basket);
    void place(engine::SceneNode& n, engine::Vec2 screen) const;
    float pixelsPerUnit() const;
    void land(Piece& p);
    void release(engine::Ref<engine::SceneNode>& n);

    std::vector<Piece> pieces_;
    std::vector<Gold> golds_;
    std::vector<Amount> amounts_;
    std::vector<engine::Ref<engine::SceneNode>> spare_;
    float bump_ = -1;  // age of the pill's bump, -1 when still
};

}  // namespace Tumblepaw::UIModule
