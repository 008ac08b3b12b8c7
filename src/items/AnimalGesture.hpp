#pragma once
#include <memory>

#include "core/BoxData.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxItemModule {

// The animal's input and its play timer. A touch on the animal picks it up; where it is let go
// decides between a move, a swap, a merge, a place next to a building, a return and a sale. The
// play timer runs on game time and stands still while the animal is held.
class AnimalGesture : public engine::Component {
public:
    // The bottom tenth of the screen sells a dropped animal.
    static constexpr float SELL_AREA = 0.1f;

    bool isMoving = false;
    float _time = 0;
    float _dragTime = 0;

    // After the game clock, so each frame plays with that frame's game-time step.
    int executionOrder() const override { return 0; }
    void awake() override;
    void update() override;
    void resetTimer() { _time = 0; }

    void onGesture(const engine::Notification& notification);
    // Picks the animal up; with quick merge running it merges at once with the first twin.
    void tapStart();
    // The dog held by the pointer now, or null.
    static AnimalGesture* dragged();
    // Whether the animal is in the sell strip at the bottom of the screen.
    bool isSellArea() const;

    void _updateStopping();
    void _updateMoving();
    // What a drop on `tile` does: move, swap, merge, play next to a building or go back.
    void dropOn(const std::shared_ptr<BoxData>& tile);

private:
    void drop();
    void showSweat(bool on);
};

}  // namespace Tumblepaw::BoxItemModule
