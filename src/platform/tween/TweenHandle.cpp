/*
 * Gives game code access to a tween through an index and a serial, which are looked up again on
 * each call. Once the entry is dead or its slot has been reused, the lookup yields null, setters
 * do nothing and queries return false or 0. Setters only store options in the entry; TweenManager
 * reads them when it captures the start value and on later steps.
 */
#include "platform/tween/TweenHandle.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/tween/TweenManager.hpp"

namespace engine {

using tween_detail::kNone;

tween_detail::Entry* TweenHandle::entry() const {
    return TweenManager::instance().find(index_, serial_);
}

bool TweenHandle::isActive() const {
    auto* e = entry();
    return e && TweenManager::instance().ownerAlive(*e);
}

bool TweenHandle::isPlaying() const {
    // isActive() comes first because it proves the entry exists, so the second lookup can be
    // dereferenced.
    return isActive() && !entry()->paused;
}

TweenHandle& TweenHandle::ease(Ease value) {
    if (auto* e = entry()) e->ease = value;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    auto* e = entry();
    if (!e) return *this;
    // Entry time includes the delay, so a change after the start would shift the tween within its
    // loops. Inside a sequence the delay is already counted in the sequence's duration.
    if (e->parent != kNone || e->started) {
        log::warning("tween: delay ignored on a tween that already runs or sits in a sequence");
        return *this;
    }
    e->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    auto* e = entry();
    if (!e) return *this;
    if (e->parent != kNone) {
        log::warning("tween: loops ignored on a tween inside a sequence");
        return *this;
    }
    // 0 becomes 1, and anything below -1 becomes -1, which means endless.
    e->loops = count == 0 ? 1 : std::max(-1, count);
    e->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::from(float v) {
    if (auto* e = entry()) {
        // Fills all four components, so the value reaches whichever ones the mask drives, such as
        // y for moveY or alpha for fadeTo.
        for (int c = 0; c < 4; ++c) e->from[c] = v;
        e->hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::from(Vec3 v) {
    if (auto* e = entry()) {
        e->from[0] = v.x, e->from[1] = v.y, e->from[2] = v.z;
        e->hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::from(Color c) {
    if (auto* e = entry()) {
        e->from[0] = c.r, e->from[1] = c.g, e->from[2] = c.b, e->from[3] = c.a;
        e->hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::relative(bool on) {
    if (auto* e = entry()) e->relative = on;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto* e = entry()) e->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onStepComplete(std::function<void()> fn) {
    if (auto* e = entry()) e->onStepComplete = std::move(fn);
    return *this;
}

void TweenHandle::pause() {
    if (auto* e = entry()) e->paused = true;
}

void TweenHandle::play() {
    if (auto* e = entry()) e->paused = false;
}

void TweenHandle::kill(bool complete) {
    auto* e = entry();
    if (!e) return;
    auto& m = TweenManager::instance();
    // A child is only marked dead, never completed, since its time belongs to the sequence.
    // Marking a sequence dead takes its children along.
    if (complete && e->parent == kNone)
        m.complete(*e);
    else
        m.markDead(*e);
}

float TweenHandle::duration() const {
    auto* e = entry();
    return e ? e->duration : 0.0f;
}

float TweenHandle::elapsed() const {
    auto* e = entry();
    return e ? float(e->time) : 0.0f;
}

}  // namespace engine
