/*
 * Builds timelines by filling a sequence entry with steps sorted by start time, which TweenManager
 * later plays. Tweens, nested sequences and callbacks all go in through insertStep(), and each
 * addition can stretch the duration and moves the point where join() places its next step. A tween
 * that is added takes this sequence as parent, so update() no longer runs it by itself. Building
 * has to be finished before the first update, as later calls change nothing.
 */
#include "platform/tween/Sequence.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/tween/TweenManager.hpp"

namespace engine {

using tween_detail::Entry;
using tween_detail::kNone;
using tween_detail::Step;

namespace {
// A timeline is laid out once: after it has started, or inside another one, it stays as built.
Entry* editable(Entry* s) {
    if (!s) return nullptr;
    if (s->started || s->time > 0 || s->parent != kNone) {
        log::warning("tween: a sequence cannot change once it runs or sits in another sequence");
        return nullptr;
    }
    return s;
}

void insertStep(Entry& s, Step&& st) {
    // upper_bound puts a new step behind those with the same time, so steps that start together
    // keep the order they were added in.
    auto at = std::upper_bound(s.steps.begin(), s.steps.end(), st.at,
                               [](double t, const Step& x) { return t < x.at; });
    s.steps.insert(at, std::move(st));
}
}  // namespace

Sequence& Sequence::add(double at, const TweenHandle& t) {
    Entry* s = editable(entry());
    if (!s) return *this;
    Entry* c = t.entry();
    if (!c || c == s || c->parent != kNone || c->time > 0) {
        log::warning("tween: only a fresh tween that is in no sequence can be added to one");
        return *this;
    }
    if (c->endless()) {
        log::warning("tween: an endless tween plays one loop inside a sequence");
        c->loops = 1;
    }
    c->parent = index_;
    c->paused = false;
    insertStep(*s, Step{at, t.index_, {}});
    s->lastStepAt = at;
    // A step at 1 with delay 0.5 and two loops of 2 seconds ends at 1 + 0.5 + 4 = 5.5; the
    // sequence only grows if that is past its present end.
    s->duration = std::max(s->duration, float(at + c->delay + c->activeLength()));
    return *this;
}

Sequence& Sequence::append(const TweenHandle& t) {
    Entry* s = entry();
    return add(s ? s->duration : 0, t);
}

Sequence& Sequence::join(const TweenHandle& t) {
    Entry* s = entry();
    return add(s ? s->lastStepAt : 0, t);
}

Sequence& Sequence::insert(float at, const TweenHandle& t) {
    return add(std::max(0.0f, at), t);
}

Sequence& Sequence::appendInterval(float seconds) {
    if (Entry* s = editable(entry())) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    Entry* s = entry();
    return insertCallback(s ? s->duration : 0, std::move(fn));
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    Entry* s = editable(entry());
    if (!s) return *this;
    at = std::max(0.0f, at);
    insertStep(*s, Step{at, kNone, std::move(fn)});
    s->lastStepAt = at;
    s->duration = std::max(s->duration, at);
    return *this;
}

}  // namespace engine
