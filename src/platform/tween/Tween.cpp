/*
 * Turns calls such as moveTo or fadeTo into entries that TweenManager runs. A factory checks its
 * owner, fills an Entry with the property, a component mask and the target values, and hands it to
 * tween_detail::start(), which returns the handle. No start value is read here, because that waits
 * until the delay has passed. The queries at the end search the manager's run list instead.
 */
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/TweenManager.hpp"

namespace engine {

using tween_detail::Entry;
using tween_detail::Prop;

namespace {
// Bit c of a mask stands for component c of the value arrays: x, y, z for vectors and r, g, b, a
// for colours. A component whose bit is clear keeps its current value when the tween writes.
constexpr uint8_t kX = 1, kY = 2, kXYZ = 7, kAlpha = 8, kRGBA = 15;

Entry base(SceneNode* owner, Prop prop, uint8_t mask, float duration) {
    Entry e;
    e.owner = owner;
    e.prop = prop;
    e.mask = mask;
    // Negative, infinite and NaN durations all become 0, and a zero-length tween goes straight to
    // its end when it starts.
    e.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    return e;
}

TweenHandle nodeTween(const char* what, SceneNode* node, Prop prop, uint8_t mask, Vec3 to, float duration) {
    if (!node) {
        log::warning("tween: {} without a node", what);
        return {};
    }
    Entry e = base(node, prop, mask, duration);
    e.to[0] = to.x, e.to[1] = to.y, e.to[2] = to.z;
    return tween_detail::start(std::move(e));
}
}  // namespace

TweenHandle Tween::moveTo(SceneNode* node, Vec3 world, float d) {
    return nodeTween("moveTo", node, Prop::Position, kXYZ, world, d);
}
TweenHandle Tween::moveX(SceneNode* node, float x, float d) {
    return nodeTween("moveX", node, Prop::Position, kX, {x, 0, 0}, d);
}
TweenHandle Tween::moveY(SceneNode* node, float y, float d) {
    return nodeTween("moveY", node, Prop::Position, kY, {0, y, 0}, d);
}
TweenHandle Tween::localMoveTo(SceneNode* node, Vec3 local, float d) {
    return nodeTween("localMoveTo", node, Prop::LocalPosition, kXYZ, local, d);
}
TweenHandle Tween::localMoveX(SceneNode* node, float x, float d) {
    return nodeTween("localMoveX", node, Prop::LocalPosition, kX, {x, 0, 0}, d);
}
TweenHandle Tween::localMoveY(SceneNode* node, float y, float d) {
    return nodeTween("localMoveY", node, Prop::LocalPosition, kY, {0, y, 0}, d);
}
TweenHandle Tween::scaleTo(SceneNode* node, Vec3 scale, float d) {
    return nodeTween("scaleTo", node, Prop::Scale, kXYZ, scale, d);
}
TweenHandle Tween::scaleTo(SceneNode* node, float uniform, float d) {
    return nodeTween("scaleTo", node, Prop::Scale, kXYZ, {uniform, uniform, uniform}, d);
}
TweenHandle Tween::rotateTo(SceneNode* node, Vec3 worldEuler, float d) {
    return nodeTween("rotateTo", node, Prop::Rotation, kXYZ, worldEuler, d);
}
TweenHandle Tween::rotateZTo(SceneNode* node, float worldZ, float d) {
    // Mask 4 is the z bit alone, so x and y of the target are placeholders that are not written.
    return nodeTween("rotateZTo", node, Prop::Rotation, 4, {0, 0, worldZ}, d);
}
TweenHandle Tween::localRotateTo(SceneNode* node, Vec3 localEuler, float d) {
    return nodeTween("localRotateTo", node, Prop::LocalRotation, kXYZ, localEuler, d);
}

namespace {
TweenHandle colorTween(const char* what, Colored& target, SceneNode* owner, uint8_t mask, Color to, float d) {
    if (!owner) {
        log::warning("tween: {} without an owner node", what);
        return {};
    }
    Entry e = base(owner, Prop::Color, mask, d);
    e.colored = &target;
    // The target is a bare reference, so when it is also a Component a tracked handle is kept;
    // ownerAlive() then ends the tween as soon as that component dies, even if the node lives on.
    if (auto* comp = dynamic_cast<Component*>(&target)) {
        e.coloredComponent = comp;
        e.tracksColored = true;
    }
    e.to[0] = to.r, e.to[1] = to.g, e.to[2] = to.b, e.to[3] = to.a;
    return tween_detail::start(std::move(e));
}
}  // namespace

TweenHandle Tween::fadeTo(Colored& target, SceneNode* owner, float alpha, float d) {
    // The zero red, green and blue are masked out: write() reads the present colour and replaces
    // only its alpha.
    return colorTween("fadeTo", target, owner, kAlpha, {0, 0, 0, alpha}, d);
}
TweenHandle Tween::colorTo(Colored& target, SceneNode* owner, Color color, float d) {
    return colorTween("colorTo", target, owner, kRGBA, color, d);
}

TweenHandle Tween::floatTo(SceneNode* owner, std::function<float()> get, std::function<void(float)> set,
                           float to, float d) {
    if (!owner || !get || !set) {
        log::warning("tween: floatTo needs an owner node, a getter and a setter");
        return {};
    }
    Entry e = base(owner, Prop::Float, kX, d);
    e.getter = std::move(get);
    e.setter = std::move(set);
    e.to[0] = to;
    return tween_detail::start(std::move(e));
}

TweenHandle Tween::shakeScale(SceneNode* node, float d, float strength, int vibrato, float randomness,
                              bool fadeOut) {
    if (!node) {
        log::warning("tween: shakeScale without a node");
        return {};
    }
    Entry e = base(node, Prop::Shake, kXYZ, d);
    e.ease = Ease::Linear;
    // Keys alternate direction, turned by up to `randomness` degrees each time; the offsets
    // are drawn now so that updating never allocates.
    const int segments = std::max(2, int(std::lround(float(std::max(vibrato, 1)) * e.duration)));
    // The segment count follows from rate and length: vibrato 10 over 0.5 seconds gives 5 segments
    // and so 6 keys. With at least 2 segments there is always an inner key that can move.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    e.shake.assign(size_t(segments) + 1, Vec3{});
    float angle = Random::range(0.0f, 360.0f);
    // Keys 0 and `segments` stay zero, so the scale starts and ends on its own value. With fadeOut
    // and 5 segments the inner keys reach 0.8, 0.6, 0.4 and 0.2 of the strength. Only x and y are
    // shaken.
    for (int i = 1; i < segments; ++i) {
        const float m = strength * (fadeOut ? float(segments - i) / float(segments) : 1.0f);
        const float rad = angle * std::numbers::pi_v<float> / 180;
        e.shake[size_t(i)] = Vec3{std::cos(rad) * m, std::sin(rad) * m, 0};
        angle += 180 + Random::range(-spread, spread);
    }
    return tween_detail::start(std::move(e));
}

Sequence Tween::sequence(SceneNode* owner) {
    if (!owner) {
        log::warning("tween: sequence without an owner node");
        return {};
    }
    // Starts with no length and an empty mask: the steps added later set the duration, and a
    // sequence writes no value of its own.
    Entry e = base(owner, Prop::Sequence, 0, 0);
    e.ease = Ease::Linear;
    TweenHandle h = tween_detail::start(std::move(e));
    return Sequence(h.index_, h.serial_);
}

int Tween::kill(SceneNode* node, bool complete) {
    return TweenManager::instance().killOwnedBy(node, complete);
}

bool Tween::isTweening(SceneNode* node) {
    auto& m = TweenManager::instance();
    if (!node) return false;
    for (size_t k = 0; k < m.run_.size(); ++k) {
        // The parallel owner list is compared first, which avoids a visit to entries of other
        // nodes. It holds plain pointers, so a match is confirmed through the entry's own handle
        // below, in case a new node sits at a dead one's address.
        if (m.runOwner_[k] != node) continue;
        const Entry& e = m.slots_[m.run_[k]];
        // Tweens inside a sequence don't count by themselves; the sequence does, under its own
        // owner.
        if (e.alive && e.parent == tween_detail::kNone && e.owner.get() == node) return true;
    }
    return false;
}

}  // namespace engine
