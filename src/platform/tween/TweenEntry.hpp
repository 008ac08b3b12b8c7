#pragma once
// Internal to the tween library: what one tween or sequence holds. Game code uses the handles.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/scene/Colored.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/LoopType.hpp"

namespace engine {

class SceneNode;
class TweenHandle;

namespace tween_detail {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// What a tween drives. Values are up to four floats; `mask` picks the components it writes.
enum class Prop : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Color,
    Float,
    Shake,
    Sequence
};

struct Step {
    double at = 0;           // start within the sequence
    uint32_t child = kNone;  // a nested tween or sequence, or kNone for a callback
    std::function<void()> callback;
};

// What every frame reads comes first, so a running tween touches two cache lines.
struct Entry {
    uint32_t serial = 0;
    uint32_t parent = kNone;  // the sequence that runs this entry, if any
    bool alive = true;
    bool paused = false;
    bool started = false;  // start values captured (the delay has passed)
    bool relative = false;
    bool hasFrom = false;
    bool tracksColored = false;
    bool motionChecked = false;  // looked at once by the reduced-motion rule
    Prop prop = Prop::Float;
    uint8_t mask = 0xF;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;       // -1: endless
    float duration = 0;  // one loop; a sequence's grows as steps are added
    float delay = 0;
    double time = 0;  // position including the delay, as last applied

    Ref<SceneNode> owner;
    // Object::deaths() when the owner's (and coloured component's) handles last read live.
    mutable uint64_t liveAt = ~uint64_t{0};
    float start[4]{};
    float end[4]{};
    Colored* colored = nullptr;
    Ref<Component> coloredComponent;  // when the coloured thing is a component, it must live too

    std::function<float()> getter;
    std::function<void(float)> setter;
    float to[4]{};
    float from[4]{};
    std::vector<Vec3> shake;  // offsets at evenly spaced keys; first and last are zero

    std::vector<Step> steps;
    double lastStepAt = 0;  // where `join` places the next step

    std::function<void()> onComplete;
    std::function<void()> onStepComplete;

    bool endless() const { return loops < 0; }
    // Time from the start of the first loop to the end of the last; endless counts one loop.
    double activeLength() const { return double(duration) * (loops < 0 ? 1 : loops); }
};

// Schedules a new entry and hands out its handle.
TweenHandle start(Entry&& e);

}  // namespace tween_detail
}  // namespace engine
