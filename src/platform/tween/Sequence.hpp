#pragma once
#include <functional>

#include "platform/tween/TweenHandle.hpp"

namespace engine {

// A timeline of tweens, intervals and callbacks, played as one tween (with its own delay,
// loops and callbacks). Build it completely before its first update; a tween added to it stops
// running on its own and may not be added elsewhere. A step's start value is read when the
// timeline first reaches the step. Callbacks fire when the timeline passes them going forward.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    // Starts when everything added so far has ended.
    Sequence& append(const TweenHandle& t);
    // Starts together with the step added last.
    Sequence& join(const TweenHandle& t);
    Sequence& insert(float at, const TweenHandle& t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float at, std::function<void()> fn);

  private:
    friend struct Tween;
    Sequence(uint32_t index, uint32_t serial) : TweenHandle(index, serial) {}
    Sequence& add(double at, const TweenHandle& t);
};

}  // namespace engine
