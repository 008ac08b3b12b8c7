#pragma once
#include <cstdint>
#include <functional>

#include "platform/math/Vec.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/LoopType.hpp"

namespace engine {

namespace tween_detail {
struct Entry;
}

// Weak handle to a running tween or sequence. It never dangles: once the tween has completed,
// been killed or lost its owner node, every call is a no-op and the queries read false.
// Set options before the tween's first update; the start value is read when its delay ends.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool isActive() const;   // not yet completed or killed, owner alive
    bool isPlaying() const;  // active and not paused (a tween waiting out its delay is playing)
    explicit operator bool() const { return isActive(); }

    TweenHandle& ease(Ease e);
    TweenHandle& delay(float seconds);
    // Number of loops; -1 loops without end. Each loop lasts the full duration.
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);
    // Starts from this value instead of the current one (components the tween does not drive
    // are ignored).
    TweenHandle& from(float v);
    TweenHandle& from(Vec3 v);
    TweenHandle& from(Color c);
    // The target is an offset from the start value rather than an absolute value.
    TweenHandle& relative(bool on = true);
    TweenHandle& onComplete(std::function<void()> fn);
    // After every loop, the last one included.
    TweenHandle& onStepComplete(std::function<void()> fn);

    void pause();
    void play();
    // Stops the tween where it is, or first jumps to its end and runs onComplete (an endless
    // tween ends its current loop). Tweens inside a sequence are controlled by the sequence:
    // killing one just stops it.
    void kill(bool complete = false);

    float duration() const;  // one loop, without the delay
    float elapsed() const;   // since creation, delay included

  protected:
    TweenHandle(uint32_t index, uint32_t serial) : index_(index), serial_(serial) {}
    tween_detail::Entry* entry() const;

  private:
    friend class TweenManager;
    friend class Sequence;
    friend struct Tween;
    uint32_t index_ = 0;
    uint32_t serial_ = 0;  // 0 never names a tween
};

}  // namespace engine
