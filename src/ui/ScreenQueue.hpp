#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Tumblepaw::UIModule {

// The screens the game opens by itself (not at a tap of the player's) wait here for their turn:
// one at a time, never over another screen, and in a fixed order when several wait at once.
// A start or return asks for its screens over its first frame; none opens before the return
// itself has been paid, so its welcome-back is always first. The tools fan folds first.
class ScreenQueue {
public:
    // The order in which waiting screens open, first to last.
    enum class Slot { WELCOME_BACK, TREASURE, NEW_LEVEL, DAILY_GIFT, INVITATION };

    // Opens `open` now when the screen is free and nothing earlier waits, else keeps it for its
    // turn. Screens of one slot open in the order they were asked for.
    void request(Slot slot, std::function<void()> open);
    // Opens the next waiting screen if its turn has come; run once a frame, after the updates.
    void pump();

    bool waiting(Slot slot) const;
    bool empty() const { return waiting_.empty(); }
    void clear() { waiting_.clear(); }

    // No screen over the board: no dialog, no screen with a close, skip or stop control, no
    // mini-game, nothing covering the window. The tools fan doesn't count.
    static bool screenIsFree();

private:
    struct Entry {
        Slot slot;
        std::function<void()> open;
    };
    // True once nothing stands in the way: the return is paid and the tools fan is folded.
    bool turnHasCome();
    std::vector<Entry> waiting_;
    bool opening_ = false;
    // While a screen waits behind another, the whole-scene check runs again only when the tree
    // changes (screens open and close by it) or every RECHECK_FRAMES frames for what doesn't
    // touch the tree, such as a return still to be paid.
    static constexpr int RECHECK_FRAMES = 8;
    bool blocked_ = false;
    uint64_t blockedVersion_ = 0;
    int framesBlocked_ = 0;
};

}  // namespace Tumblepaw::UIModule
