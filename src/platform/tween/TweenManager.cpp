/*
 * Holds tweens and sequences in slots and moves them on each update() by writing eased values to
 * nodes, colour targets or setters. A frame runs from update() through stepWithinLoop() or
 * advance() and playLoops() to applyTween(); a sequence ends in sequenceAt() instead, which calls
 * advance() on its children with their local time. Death has two stages: markDead() clears a flag,
 * and the sweep after the outermost update() frees the slot, so callbacks may kill or create
 * tweens during a pass. busy_ counts the passes under way.
 */
#include "platform/tween/TweenManager.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace engine {

using tween_detail::kNone;
using tween_detail::Prop;

namespace {
// Sum of the Euler angles up the parent chain; matches how the scene composes z.
Vec3 worldEuler(const SceneNode* n) {
    Vec3 sum;
    for (; n; n = n->parent()) sum = sum + n->localEulerAngles;
    return sum;
}

// Runs a callback that may replace itself: it is moved out while it runs (moving allocates
// nothing) and put back unless a new one was set meanwhile.
void fire(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    // A moved-from std::function may still hold something, so it is emptied here; otherwise the
    // last line could not tell whether fn() set a new callback.
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

bool movesTransform(Prop p) {
    return p == Prop::Position || p == Prop::LocalPosition || p == Prop::Scale || p == Prop::Rotation ||
           p == Prop::LocalRotation || p == Prop::Shake;
}

bool springy(Ease e) {
    switch (e) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBounce:
        case Ease::OutBounce:
        case Ease::InOutBounce:
            return true;
        default:
            return false;
    }
}

// Brings an angle into (-180, 180]: 350 becomes -10, and -180 becomes 180.
float wrap180(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace

TweenManager& TweenManager::instance() {
    static TweenManager m;
    return m;
}

TweenManager::Entry* TweenManager::find(uint32_t index, uint32_t serial) const {
    // A reused slot gets a new serial, so an old handle to the same index finds nothing here.
    if (serial == 0 || index >= slots_.size()) return nullptr;
    Entry* e = &slots_[index];
    return e->serial == serial && e->alive ? e : nullptr;
}

uint32_t TweenManager::create(Entry&& e) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
        slots_[idx] = std::move(e);
    } else {
        idx = slots_.push(std::move(e));
    }
    Entry& made = slots_[idx];
    made.serial = nextSerial_++;
    // Serial 0 is skipped when the counter wraps, because find() takes it for no tween and free()
    // for an empty slot.
    if (nextSerial_ == 0) nextSerial_ = 1;
    made.alive = true;
    // run_ and runOwner_ are parallel lists and have to grow, shrink and move together.
    run_.push_back(idx);
    runOwner_.push_back(made.owner.get());
    return idx;
}

TweenHandle TweenManager::handle(uint32_t index) const {
    return TweenHandle(index, slots_[index].serial);
}

TweenHandle tween_detail::start(Entry&& e) {
    auto& m = TweenManager::instance();
    return m.handle(m.create(std::move(e)));
}

// A handle's check reads its shared token, a cache miss per tween per frame; while nothing was
// deleted, the pointers seen live last time still are.
bool TweenManager::ownerAlive(const Entry& e) const {
    const uint64_t deaths = Object::deaths();
    const bool seen = e.liveAt == deaths;
    SceneNode* n = seen ? e.owner.unchecked() : e.owner.get();
    if (!n) return false;
    Component* c = nullptr;
    if (e.tracksColored) {
        c = seen ? e.coloredComponent.unchecked() : e.coloredComponent.get();
        if (!c) return false;
    }
    // Stamped only after the tracked handles have read live, which is what allows the unchecked
    // reads until the death count changes. isDestroyed() lies outside this shortcut and is asked
    // on each call.
    e.liveAt = deaths;
    if (n->isDestroyed()) return false;
    return !c || !c->isDestroyed();
}

SceneNode* TweenManager::ownerOf(const Entry& e) const {
    return e.liveAt == Object::deaths() ? e.owner.unchecked() : e.owner.get();
}

// Squashes, beats and wobbles (a scale or a turn inside a timeline), loops of a transform, shakes
// and overshooting curves; a plain glide from one place to another is not.
bool TweenManager::showyMotion(const Entry& e) const {
    if (e.prop == Prop::Shake) return true;
    // A plain tween counts if it moves a transform and either loops or uses a springy curve:
    // moveTo with OutQuad does not, the same move with OutBack or two loops does.
    if (e.prop != Prop::Sequence) return movesTransform(e.prop) && (e.loops != 1 || springy(e.ease));
    bool moves = false;
    for (const auto& st : e.steps) {
        if (st.child == kNone) continue;
        const Entry& c = slots_[st.child];
        if (c.prop == Prop::Scale || c.prop == Prop::Rotation || c.prop == Prop::LocalRotation ||
            showyMotion(c))
            return true;
        // Remembers that something in the timeline moves; a timeline of plain glides is showy only
        // when it loops.
        moves = moves || movesTransform(c.prop) || c.prop == Prop::Sequence;
    }
    return moves && e.loops != 1;
}

// The slot and its callbacks stay in place until the sweep, so code further up the call stack can
// go on using its reference to the entry.
void TweenManager::markDead(Entry& e) {
    e.alive = false;
    for (auto& st : e.steps)
        if (st.child != kNone) markDead(slots_[st.child]);
}

void TweenManager::free(uint32_t index) {
    Entry& e = slots_[index];
    if (e.serial == 0) return;  // already freed along with its sequence
    for (auto& st : e.steps)
        if (st.child != kNone) free(st.child);
    // Resetting drops the callbacks and sets the serial to 0, which marks the slot as free. A
    // fresh Entry counts as alive, so the flag is cleared again afterwards.
    e = Entry{};
    e.alive = false;
    free_.push_back(index);
}

void TweenManager::update(float dt) {
    // Written as a negation so that NaN becomes 0 as well as negative steps. With a step of 0, a
    // new tween without delay still starts.
    if (!(dt > 0)) dt = 0;
    // While busy_ is above 0 no entry leaves the lists, so the indices in this loop hold even if a
    // callback calls clear() or update().
    ++busy_;
    // Tweens created by callbacks land past `n` and first move on the next update.
    const size_t n = run_.size();
    for (size_t k = 0; k < n; ++k) {
        Entry& e = slots_[run_[k]];
        // Children are moved by their sequence; advancing them here too would move them twice.
        if (!e.alive || e.parent != kNone) continue;
        if (!ownerAlive(e)) {
            markDead(e);
            continue;
        }
        // Checked at the first update rather than at creation, because loops, easing and steps are
        // set after the entry is made. A showy tween jumps to its end with its callbacks; an
        // endless one is dropped without them.
        if (reducedMotion_ && !e.motionChecked) {
            e.motionChecked = true;
            if (showyMotion(e)) {
                if (e.endless())
                    markDead(e);
                else
                    complete(e);
                continue;
            }
        }
        if (!e.paused && !stepWithinLoop(e, dt)) advance(e, e.time + dt);
    }
    // Only the outermost update sweeps; an inner one, called from a callback, would shift the
    // lists under the loop that is still running.
    if (--busy_ > 0) return;
    size_t w = 0;
    for (size_t k = 0; k < run_.size(); ++k) {
        uint32_t idx = run_[k];
        Entry& e = slots_[idx];
        // Children leave the run list here but keep their slots, which free() releases through the
        // steps of their sequence. Serial 0 means that this already happened earlier in the same
        // sweep.
        if (e.serial == 0 || e.parent != kNone) continue;
        if (!e.alive) {
            free(idx);
            continue;
        }
        // Survivors move forward in both lists at once, keeping their order and their matching
        // positions.
        runOwner_[w] = runOwner_[k];
        run_[w++] = idx;
    }
    run_.resize(w);
    runOwner_.resize(w);
}

void TweenManager::clear() {
    if (busy_ > 0) {
        // During a pass the entries are only marked dead, since callers still hold references to
        // them; a later sweep frees the slots.
        for (size_t i = 0; i < slots_.size(); ++i) slots_[i].alive = false;
        return;
    }
    slots_.clear();
    free_.clear();
    run_.clear();
    runOwner_.clear();
}

bool TweenManager::moves(const Entry& e) const {
    if (movesTransform(e.prop)) return true;
    for (const auto& st : e.steps)
        if (st.child != kNone && moves(slots_[st.child])) return true;
    return false;
}

size_t TweenManager::movingCount(const SceneNode& root) const {
    size_t n = 0;
    for (uint32_t idx : run_) {
        const Entry& e = slots_[idx];
        if (!e.alive || e.parent != kNone || !ownerAlive(e) || !moves(e)) continue;
        // Walks up from the owner, so tweens on the root itself and on nodes below it count. A
        // sequence counts once and is placed by its own owner, not by those of its children.
        for (const SceneNode* a = ownerOf(e); a; a = a->parent())
            if (a == &root) {
                ++n;
                break;
            }
    }
    return n;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (uint32_t idx : run_) {
        const Entry& e = slots_[idx];
        if (e.alive && e.parent == kNone && ownerAlive(e)) ++n;
    }
    return n;
}

int TweenManager::killOwnedBy(SceneNode* node, bool completeFirst) {
    if (!node) return 0;
    int count = 0;
    ++busy_;
    // Tweens that callbacks create while others are being completed land past `n` and are left
    // alone.
    const size_t n = run_.size();
    for (size_t k = 0; k < n; ++k) {
        if (runOwner_[k] != node) continue;  // most entries: no visit to the entry at all
        Entry& e = slots_[run_[k]];
        // Asks the tracked handle as well, because the plain pointer in runOwner_ could match a
        // new node at the address of a dead one.
        if (!e.alive || e.parent != kNone || e.owner.get() != node) continue;
        ++count;
        if (completeFirst)
            complete(e);
        else
            markDead(e);
    }
    --busy_;
    return count;
}

void TweenManager::complete(Entry& e) {
    if (!e.alive) return;
    if (!ownerAlive(e)) {
        markDead(e);
        return;
    }
    ++busy_;
    if (!e.endless() || e.duration <= 0) {
        // With delay 0.5 and three loops of 2 seconds this jumps to 6.5, so onStepComplete fires
        // for each loop still open before onComplete. An endless tween of zero length takes this
        // way too, since advance() treats it as finite.
        advance(e, e.delay + e.activeLength());  // fires onComplete and ends the entry
    } else {
        // An endless tween ends its current loop.
        const double D = e.duration;
        double t = std::max(0.0, e.time - e.delay);
        long long loop = D > 0 ? (long long)std::floor(t / D) : 0;
        // Stops just short of the boundary so that playLoops() doesn't enter the next loop. With
        // delay 1, loops of 2 and time 6, the current loop is 2 and ends at 7; the exact end
        // values are then applied below.
        advance(e, e.delay + double(loop + 1) * std::max(0.0, D) - 1e-9);
        if (e.alive) {
            if (e.prop == Prop::Sequence)
                sequenceAt(e, e.loopType == LoopType::Yoyo && (loop & 1) ? 0 : D);
            else
                applyTween(e, int(loop & 1), D);
        }
        if (e.alive) {
            // Dead before the callbacks run, so they see the handle as inactive.
            markDead(e);
            fire(e.onStepComplete);
            fire(e.onComplete);
        }
    }
    --busy_;
}

// What advance() does in a running tween's usual frame (still inside the loop it was in, so
// nothing ends and nothing fires), without its general bookkeeping; false for any other frame.
bool TweenManager::stepWithinLoop(Entry& e, float dt) {
    if (!e.started || e.prop == Prop::Sequence || !(e.duration > 0)) return false;
    const double u = e.time + dt;
    const double tOld = e.time - e.delay, tNew = u - e.delay;
    // A step that doesn't move time forward, or that began within the delay, is left to advance().
    if (!(u > e.time) || tOld < 0) return false;
    const double D = e.duration;
    const long long i = (long long)std::floor(tNew / D);
    // With loops of 1 second, going from 0.7 to 0.8 stays in loop 0 and is handled here; 0.95 to
    // 1.05 enters loop 1 and returns false, so that advance() can fire callbacks. Nothing has been
    // changed at that point.
    if ((long long)std::floor(tOld / D) != i || (!e.endless() && i >= e.loops)) return false;
    const double local = tNew - double(i) * D;
    if (local >= D) return false;
    e.time = u;
    applyTween(e, int(i & 1), local);
    return true;
}

// `u` is an absolute position, delay included, not a step. It may lie before the present time,
// which is how a sequence rewinds its children.
void TweenManager::advance(Entry& e, double u) {
    const double length = e.activeLength();
    const double total = e.endless() && e.duration > 0 ? INFINITY : e.delay + length;
    u = std::clamp(u, 0.0, total);
    const double old = e.time;
    // An entry that has not started goes on even when its time stays the same: without a delay it
    // begins at 0, and its start value must still be captured.
    if (u == old && (e.started || u < e.delay)) return;
    e.time = u;
    if (u < e.delay) {
        // Back into the delay (a sequence playing backwards): show the start.
        if (e.started) {
            if (e.prop == Prop::Sequence)
                sequenceAt(e, 0);
            else
                applyTween(e, 0, 0);
        }
        return;
    }
    const bool first = !e.started;
    if (first) {
        e.started = true;
        // Captured only now, after the delay, so the tween starts from wherever the node has got
        // to by then.
        capture(e);
    }
    // Time spent in the delay counts as 0: with delay 1, a step from 0.9 to 1.1 plays from 0 to
    // 0.1.
    const double tOld = std::max(0.0, old - e.delay), tNew = u - e.delay;
    const double D = e.duration;
    if (u < old) {
        // Only a sequence playing backwards moves a tween back: values, no callbacks.
        long long loop =
            D > 0 ? std::min((long long)std::floor(tNew / D), e.endless() ? LLONG_MAX : e.loops - 1) : 0;
        // For a sequence the odd Yoyo loops are mirrored here, as sequenceAt() knows nothing of
        // loops; applyTween() mirrors by itself from the loop's parity.
        double local = D > 0 ? tNew - double(loop) * D : 0;
        if (e.prop == Prop::Sequence)
            sequenceAt(e, e.loopType == LoopType::Yoyo && (loop & 1) ? D - local : local);
        else
            applyTween(e, int(loop & 1), local);
        return;
    }
    playLoops(e, tOld, tNew, first);
    if (!e.alive) return;  // killed by its own callback
    const bool finite = !e.endless() || D <= 0;
    // True only on the step that reaches the end, so onComplete isn't repeated while a finished
    // child is held there. `first` covers zero length, where the old time already equals the end.
    if (finite && tNew >= length && (tOld < length || first)) {
        // A child stays alive after its end, because its sequence may loop or run backwards and
        // need it again.
        if (e.parent == kNone) markDead(e);
        fire(e.onComplete);
    }
}

void TweenManager::playLoops(Entry& e, double tOld, double tNew, bool fromStart) {
    const double D = e.duration;
    const bool isSeq = e.prop == Prop::Sequence;
    // Passing the index of the last loop keeps the Yoyo result right: with two loops, loop 1 is
    // odd and ends on the start value. onStepComplete fires once, however many loops are set.
    if (D <= 0) {
        // Zero length: one pass straight to the end, whatever the loops.
        if (isSeq)
            sequenceSpan(e, 0, 0, fromStart);
        else
            applyTween(e, e.endless() ? 0 : e.loops - 1, 0);
        if (e.alive) fire(e.onStepComplete);
        return;
    }
    auto loopOf = [&](double t) {
        long long i = (long long)std::floor(t / D);
        // The very end belongs to the last loop: with three loops of 2 seconds, time 6 would give
        // loop 3 but is held at 2, where the local time is the full 2.
        if (!e.endless() && i >= e.loops) i = e.loops - 1;
        return i;
    };
    const long long iOld = loopOf(tOld), iNew = loopOf(tNew);
    // With loops of 1 second, a step from 0.8 to 2.3 covers 0.8 to 1 in loop 0, all of loop 1 and
    // 0 to 0.3 in loop 2. A sequence plays all three spans; a plain tween writes only the last
    // value but still reports both finished loops.
    for (long long i = iOld; i <= iNew; ++i) {
        const double a = i == iOld ? tOld - double(i) * D : 0;
        const double b = i == iNew ? tNew - double(i) * D : D;
        if (isSeq) {
            // Odd Yoyo loops run backwards, so they go straight to the mirrored time and skip the
            // timeline's callbacks.
            if (e.loopType == LoopType::Yoyo && (i & 1))
                sequenceAt(e, D - b);
            else
                sequenceSpan(e, a, b, i != iOld || fromStart);
            if (!e.alive) return;
        } else if (i == iNew) {
            applyTween(e, int(i & 1), b);
        }
        const bool loopDone = i < iNew || (!e.endless() && i == e.loops - 1 && b >= D);
        if (loopDone && e.onStepComplete) {
            fire(e.onStepComplete);
            if (!e.alive) return;
        }
    }
}

void TweenManager::sequenceSpan(Entry& e, double a, double b, bool includeA) {
    // Stop at each callback so that it sees the timeline exactly at its own time.
    for (size_t k = 0; k < e.steps.size(); ++k) {
        const auto& st = e.steps[k];
        if (st.at > b) break;
        // A callback exactly at `a` already fired at the end of the previous span, so it is
        // skipped unless this span opens a loop or the first play. From 0.4 to 1 with a callback
        // at 0.5, the timeline is set to 0.5, the callback runs, and then the rest is played.
        if (st.child != kNone || st.at < a || (st.at == a && !includeA)) continue;
        sequenceAt(e, st.at);
        if (!e.alive) return;
        if (st.callback) st.callback();
        // The callback may have killed the sequence or destroyed its owner, so nothing more may be
        // written.
        if (!e.alive || !ownerAlive(e)) return;
    }
    sequenceAt(e, b);
}

void TweenManager::sequenceAt(Entry& e, double s) {
    // Steps not reached yet go back to their start, latest first, so the earliest one wins;
    // then the reached ones play in order, so the latest one wins.
    for (size_t k = e.steps.size(); k-- > 0;) {
        const auto& st = e.steps[k];
        if (st.child == kNone || st.at <= s) continue;
        Entry& c = slots_[st.child];
        // A child that never started has written nothing and so has nothing to put back.
        if (!c.alive || !c.started) continue;
        if (!ownerAlive(c)) {
            markDead(c);
            continue;
        }
        advance(c, 0);
    }
    for (size_t k = 0; k < e.steps.size(); ++k) {
        const auto& st = e.steps[k];
        if (st.at > s) break;
        if (st.child == kNone) continue;
        Entry& c = slots_[st.child];
        if (!c.alive) continue;
        if (!ownerAlive(c)) {
            markDead(c);
            continue;
        }
        // A child's time counts from its step: at 3 in the timeline, a step placed at 1 is at 2.
        // advance() clamps this, so a finished child rests at its end.
        advance(c, s - st.at);
        // A callback of the child may have ended the whole sequence.
        if (!e.alive) return;
    }
}

void TweenManager::applyTween(Entry& e, int loop, double local) {
    const double D = e.duration;
    float p = D > 0 ? float(std::clamp(local / D, 0.0, 1.0)) : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd loop,
    // p is 0.75.
    if (e.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
    const float k = easeValue(e.ease, p);
    float v[4];
    if (e.prop == Prop::Shake) {
        const size_t segments = e.shake.size() - 1;
        // With 5 segments and k at 0.5, x is 2.5, halfway between keys 2 and 3. The clamp matters
        // because some curves overshoot; at k = 1 the min below picks the last pair and lands on
        // its zero end key.
        const float x = std::clamp(k, 0.0f, 1.0f) * float(segments);
        const size_t i = std::min(size_t(x), segments - 1);
        const Vec3 o = e.shake[i] + (e.shake[i + 1] - e.shake[i]) * (x - float(i));
        v[0] = e.start[0] + o.x;
        v[1] = e.start[1] + o.y;
        v[2] = e.start[2] + o.z;
        v[3] = 0;
    } else {
        // Exact ends, so a finished tween lands on its target value.
        for (int c = 0; c < 4; ++c)
            v[c] = k == 1 ? e.end[c] : k == 0 ? e.start[c] : e.start[c] + (e.end[c] - e.start[c]) * k;
    }
    write(e, v);
}

void TweenManager::capture(Entry& e) {
    if (e.prop == Prop::Sequence) return;
    read(e, e.start);
    // A shake needs only the start value, as its offsets are added to that; from and relative have
    // no effect on it.
    if (e.prop == Prop::Shake) return;
    const bool rotation = e.prop == Prop::Rotation || e.prop == Prop::LocalRotation;
    for (int c = 0; c < 4; ++c) {
        if (!(e.mask & (1 << c))) continue;
        // The start must be settled first, since relative targets and rotations are worked out
        // from it.
        if (e.hasFrom) e.start[c] = e.from[c];
        if (e.relative)
            e.end[c] = e.start[c] + e.to[c];
        else
            e.end[c] = rotation ? e.start[c] + wrap180(e.to[c] - e.start[c]) : e.to[c];
    }
    if (e.hasFrom) write(e, e.start);
}

// Cases that use the node don't test it for null, so the owner must be alive when an entry gets
// here.
void TweenManager::read(const Entry& e, float out[4]) const {
    Vec3 v;
    SceneNode* n = ownerOf(e);
    switch (e.prop) {
        case Prop::Position:
            v = n->position();
            break;
        case Prop::LocalPosition:
            v = n->localPosition;
            break;
        case Prop::Scale:
        case Prop::Shake:
            v = n->localScale;
            break;
        case Prop::Rotation:
            v = worldEuler(n);
            break;
        case Prop::LocalRotation:
            v = n->localEulerAngles;
            break;
        case Prop::Color: {
            Color c = e.colored->getColor();
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            return;
        }
        case Prop::Float:
            out[0] = e.getter ? e.getter() : 0.0f;
            out[1] = out[2] = out[3] = 0;
            return;
        case Prop::Sequence:
            break;
    }
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = 0;
}

void TweenManager::write(Entry& e, const float v[4]) {
    if (e.prop == Prop::Float) {
        if (e.setter) e.setter(v[0]);
        return;
    }
    float cur[4]{};
    const uint8_t full = e.prop == Prop::Color ? 0xF : 0x7;
    // A tween that drives only some components first reads the current value for the others. That
    // lets moveX and moveY run on one node together without undoing each other.
    if ((e.mask & full) != full) read(e, cur);
    float m[4];
    for (int c = 0; c < 4; ++c) m[c] = (e.mask & (1 << c)) ? v[c] : cur[c];
    SceneNode* n = ownerOf(e);
    const Vec3 x{m[0], m[1], m[2]};
    switch (e.prop) {
        case Prop::Position:
            n->setPosition(x);
            break;
        case Prop::LocalPosition:
            n->localPosition = x;
            break;
        case Prop::Scale:
        case Prop::Shake:
            n->localScale = x;
            break;
        case Prop::Rotation:
            // World angles are sums along the parent chain, so the parents' share is taken off:
            // for a world angle of 90 under parents that add up to 30, the local angle is 60.
            n->localEulerAngles = x - (n->parent() ? worldEuler(n->parent()) : Vec3{});
            break;
        case Prop::LocalRotation:
            n->localEulerAngles = x;
            break;
        case Prop::Color:
            e.colored->setColor(Color{m[0], m[1], m[2], m[3]});
            break;
        case Prop::Float:
        case Prop::Sequence:
            break;
    }
}

}  // namespace engine
