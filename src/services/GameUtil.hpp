#pragma once
#include <functional>

#include "core/SingletonService.hpp"

// Runs callbacks after a delay on a routine of its own node, so a caller that is destroyed
// meanwhile does not take the callback with it.
class GameUtil : public Quillon::SingletonService<GameUtil> {
public:
    // Calls `callback` once after `time` seconds of real frame time, never on this frame.
    // The waits are independent and cannot be cancelled; they die with this node.
    void wait(float time, std::function<void()> callback);
    bool isAndroid() const;
};
