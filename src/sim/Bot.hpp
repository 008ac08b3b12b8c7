#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "master/AnimalMaster.hpp"
#include "platform/math/Vec.hpp"
#include "sim/Report.hpp"
#include "sim/Strategy.hpp"

namespace engine {
class Engine;
class SceneNode;
}  // namespace engine

namespace sim {

// Plays the running game scene through injected mouse input only, the way a player would:
// drags for merges and sales, taps on baskets, HUD buttons, the shop's rows and dialog buttons.
// It reads the records to decide, never to act.
class Bot {
public:
    Bot(engine::Engine& engine, Strategy strategy, float dt, uint64_t seed);

    // Plays until `seconds` of play have passed. `progress` is told the share done now and then.
    void play(double seconds, const std::function<void(double, const Sample&)>& progress = {});

    const std::vector<Sample>& samples() const { return samples_; }
    double sampleEvery = 10;

private:
    engine::Engine& engine_;
    Strategy strategy_;
    float dt_;
    std::mt19937_64 rng_;
    double time_ = 0;
    double end_ = 0;
    double nextSample_ = 0;
    double nextAct_ = 0;
    double nextShop_ = 0;
    double nextTapCheck_ = 0;
    double nextRewards_ = 0;
    double tapCredit_ = 0;
    double lastDouble_ = -1e9;
    int purchases_ = 0;
    int restarts_ = 0;
    bool restarting_ = false;
    bool miniGamesDue_ = false;
    double miniGamesAt_ = 0;
    double nextUpgrade_ = 0;
    bool upgradedBasket_ = false;
    bool wantVideo_ = false;
    bool tapsAllowed_ = false;
    std::optional<engine::Vec2> speedButton_;
    std::vector<Sample> samples_;

    bool done() const { return time_ >= end_; }
    void frame();
    void wait(double seconds);
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    bool tapNode(engine::SceneNode* node);
    std::optional<engine::Vec2> nodeCenter(engine::SceneNode* node) const;
    std::optional<engine::Vec2> worldToWindow(engine::Vec2 world) const;
    std::optional<engine::Vec2> tileWindowPosition(int boxMasterId) const;
    // The tile's window position when a press there reaches the board (not under the HUD).
    std::optional<engine::Vec2> reachableTile(int boxMasterId) const;
    // Drags the board by empty ground so `target` (a window point) moves toward the middle;
    // false when no stroke was possible or the camera didn't move.
    bool panToward(engine::Vec2 target);
    // Drags the board until all these tiles can be pressed; false when it can't.
    bool bringIntoView(const std::vector<int>& boxMasterIds);
    void sample();

    // One look at the board: dialogs first, then baskets, merges, the shop, the double video.
    void act();
    // Answers whatever dialog, ad or screen covers the board; false when something is still up.
    bool clearOverlays(double maxSeconds = 20);
    // The button to press for the overlay on top now, or null (with `busy` when one is
    // animating and wants a moment).
    engine::SceneNode* overlayButton(bool& busy);
    bool openBaskets();
    bool mergeOnce();
    bool sellWhenStuck();
    void shop();
    bool buyBest();
    bool buyWanted() const;
    std::shared_ptr<const Tumblepaw::AnimalMaster> bestPurchase() const;
    int purchaseCount() const;
    void watchDouble();
    // Claims what the missions and the daily gift hold, through the tools fan.
    void claimRewards();
    bool openFromTools(const char* entry);
    void speedTaps();
    void buyUpgrades();
    // Plays each mini-game whose prize is ready, from the tools fan's menu.
    void playMiniGames();
};

}  // namespace sim
