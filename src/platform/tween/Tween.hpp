#pragma once
#include <functional>

#include "platform/math/Vec.hpp"
#include "platform/scene/Colored.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace engine {

class SceneNode;

// Factories for tweens. Every tween is keyed to an owner node: once the node is destroyed the
// tween dies without calling back. Durations are seconds of real frame time; the default
// easing is OutQuad. A null node gives an inactive handle.
struct Tween {
    static TweenHandle moveTo(SceneNode* node, Vec3 world, float duration);
    static TweenHandle moveX(SceneNode* node, float worldX, float duration);
    static TweenHandle moveY(SceneNode* node, float worldY, float duration);
    static TweenHandle localMoveTo(SceneNode* node, Vec3 local, float duration);
    static TweenHandle localMoveX(SceneNode* node, float x, float duration);
    static TweenHandle localMoveY(SceneNode* node, float y, float duration);
    static TweenHandle scaleTo(SceneNode* node, Vec3 scale, float duration);
    static TweenHandle scaleTo(SceneNode* node, float uniform, float duration);
    // World Euler angles in degrees, the shortest way round (unless relative).
    static TweenHandle rotateTo(SceneNode* node, Vec3 worldEuler, float duration);
    static TweenHandle rotateZTo(SceneNode* node, float worldZ, float duration);
    static TweenHandle localRotateTo(SceneNode* node, Vec3 localEuler, float duration);
    // `target` must stay valid while `owner` lives; when it is a component its own
    // destruction also ends the tween.
    static TweenHandle fadeTo(Colored& target, SceneNode* owner, float alpha, float duration);
    static TweenHandle colorTo(Colored& target, SceneNode* owner, Color color, float duration);
    static TweenHandle floatTo(SceneNode* owner, std::function<float()> get, std::function<void(float)> set,
                               float to, float duration);
    // Jiggles the scale around its start value (strength in scale units, `vibrato` shakes per
    // second, `randomness` in degrees of direction change) and ends exactly on it. Linear
    // easing by default.
    static TweenHandle shakeScale(SceneNode* node, float duration, float strength = 1, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static Sequence sequence(SceneNode* owner);

    // Kills every tween and sequence owned by the node (tweens inside a sequence go with the
    // sequence); returns how many.
    static int kill(SceneNode* node, bool complete = false);
    static bool isTweening(SceneNode* node);
};

}  // namespace engine
