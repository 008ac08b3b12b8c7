/*
 * Follows one pointer and leads a single gesture through down, drag, up and perhaps flick. Each
 * update() drops destroyed gestures, refills gestureInfo from touch or mouse and then runs the
 * down, drag and up steps in that order, so a frame with several flags set still delivers them in
 * sequence. The press picks the receiver, which keeps the pointer until release. Held frames leave
 * their positions in a short queue that yields both the drag distance and the flick decision.
 */
#include "presentation/InputGestureManager.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"

using engine::Input;
using engine::TouchPhase;
using engine::Vec3;

namespace {
// A zero vector stays zero, so a press without movement gives a dot product of 0 in doUp() and no
// flick.
Vec3 normalised(Vec3 v) {
    float len = v.length();
    return len > 0 ? v / len : Vec3{};
}
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

void InputGestureManager::awake() {
    if (Instance() != this) destroy();
}

void InputGestureManager::onEnable() {
    // With two points queued, traceVector(0, 0) is just the latest step, which updateDrag() adds
    // up; a longer queue would add overlapping steps again and again.
    if (!IsTrace) TraceQueryCount = 2;
}

void InputGestureManager::RegisterGesture(InputGesture* gesture) {
    if (!gesture) return;
    // Stopping at the first greater Order keeps equal ones in registration order: a new 5 in {1,
    // 5, 9} lands at index 2.
    auto it = std::find_if(gestures.begin(), gestures.end(),
                           [&](InputGesture* g) { return g->Order() > gesture->Order(); });
    // Taken before the insert, which invalidates the iterator; owners_ needs the same index.
    size_t at = static_cast<size_t>(it - gestures.begin());
    gestures.insert(it, gesture);
    auto* component = dynamic_cast<engine::Component*>(gesture);
    // The flag tells a destroyed component from a gesture that never was one, since both have an
    // empty ref.
    owners_.insert(owners_.begin() + static_cast<long>(at), Owner{component != nullptr, component});
}

bool InputGestureManager::UnregisterGesture(InputGesture* gesture) {
    auto it = std::find(gestures.begin(), gestures.end(), gesture);
    if (it == gestures.end()) return false;
    // Erased first, because `it` supplies the index and is invalid once gestures changes.
    owners_.erase(owners_.begin() + (it - gestures.begin()));
    gestures.erase(it);
    if (processingGesture == gesture) processingGesture = nullptr;
    return true;
}

void InputGestureManager::pruneDestroyed() {
    // Walks backwards so that an erase doesn't shift entries still to be checked. The gesture
    // pointers are compared but not followed, as their objects may be gone.
    for (size_t i = gestures.size(); i-- > 0;) {
        if (owners_[i].isComponent && !owners_[i].ref) {
            if (processingGesture == gestures[i]) processingGesture = nullptr;
            gestures.erase(gestures.begin() + static_cast<long>(i));
            owners_.erase(owners_.begin() + static_cast<long>(i));
        }
    }
}

bool InputGestureManager::readPointer() {
    GestureInfo& g = gestureInfo;
    if (readTouch) {
        int n = Input::touchCount();
        if (n == 0) return false;
        std::optional<engine::Touch> tracked;
        for (int i = 0; i < n; ++i)
            if (Input::getTouch(i).fingerId == g.TouchId) {
                tracked = Input::getTouch(i);
                break;
            }
        // A new finger is taken up only in its Began phase and only as first in the list, so one
        // already resting on the screen when the tracked finger lifts doesn't start a gesture
        // midway.
        if (!tracked) {
            engine::Touch first = Input::getTouch(0);
            if (first.phase != TouchPhase::Began) return false;
            tracked = first;
            g.TouchId = first.fingerId;
        }
        g.ScreenPosition = Vec3(tracked->position.x, tracked->position.y, 0);
        g.DeltaPosition = Vec3(tracked->deltaPosition.x, tracked->deltaPosition.y, 0);
        switch (tracked->phase) {
            case TouchPhase::Began:
                g.IsDown = true;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                g.IsDrag = true;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                g.IsUp = true;
                g.TouchId = -1;
                break;
        }
        return true;
    }
    // The three button checks are independent, as a quick click may report several in one frame.
    // The position is updated only by them, so a press zeroes the delta; otherwise it would jump
    // from where the last press ended.
    Vec3 mouse(Input::mousePosition().x, Input::mousePosition().y, 0);
    if (Input::getMouseButtonDown(0)) {
        g.IsDown = true;
        g.DeltaPosition = Vec3{};
        g.ScreenPosition = mouse;
    }
    if (Input::getMouseButtonUp(0)) {
        g.IsUp = true;
        g.DeltaPosition = mouse - g.ScreenPosition;
        g.ScreenPosition = mouse;
    }
    if (Input::getMouseButton(0)) {
        g.IsDrag = true;
        g.DeltaPosition = mouse - g.ScreenPosition;
        g.ScreenPosition = mouse;
    }
    return true;
}

void InputGestureManager::update() {
    pruneDestroyed();
    // readPointer() only sets flags, so last frame's must be cleared first.
    gestureInfo.IsDown = gestureInfo.IsUp = gestureInfo.IsDrag = false;
    if (!readPointer()) return;
    if (gestureInfo.IsDown) doDown();
    if (gestureInfo.IsDrag) doDrag();
    if (gestureInfo.IsUp) doUp();
}

void InputGestureManager::lateUpdate() {
    if (!showDebug) {
        if (auto* panel = debugPanel_.get()) panel->hide();
        return;
    }
    engine::DebugPanelContent content;
    std::vector<std::string> lines = debugLines();
    for (size_t i = 0; i < lines.size(); ++i)
        content.labels.push_back({{0, 20.0f * static_cast<float>(i), 300, 20}, lines[i]});
    if (!debugPanel_) debugPanel_ = node()->addComponent<engine::DebugPanel>();
    debugPanel_->show(content);
}

void InputGestureManager::doDown() {
    // Clearing first leaves an unclaimed press without a receiver, and doDrag() and doUp() then do
    // nothing.
    processingGesture = nullptr;
    for (InputGesture* g : gestures)
        if (g->IsGestureProcess(gestureInfo)) {
            processingGesture = g;
            break;
        }
    if (!processingGesture) return;
    tracePositionQueue.clear();
    traceTimeQueue.clear();
    gestureInfo.DeltaTime = 0;
    gestureInfo.DragDistance = Vec3{};
    processingGesture->OnGestureDown(gestureInfo);
}

void InputGestureManager::doDrag() {
    if (!processingGesture) return;
    // The new point must be queued before updateDrag() measures the trace.
    appendTrace();
    updateDrag();
    processingGesture->OnGestureDrag(gestureInfo);
}

void InputGestureManager::doUp() {
    if (!processingGesture) return;
    updateDrag();
    // OnGestureUp() may unregister the gesture, which clears processingGesture; the comparison
    // below then skips the flick.
    InputGesture* g = processingGesture;
    g->OnGestureUp(gestureInfo);
    int n = static_cast<int>(tracePositionQueue.size());
    Vec3 whole = normalised(traceVector(0, 0));
    // Compares the direction of the whole trace with that of its last five points. Above 0.9 they
    // differ by less than about 26 degrees: a drag to the right that ends diagonally gives 0.71
    // and no flick. With five points or fewer both vectors are the same, so any net movement
    // counts.
    Vec3 last = normalised(traceVector(n - 5, 0));
    if (dot(whole, last) > 0.9f && processingGesture == g) g->OnGestureFlick(gestureInfo);
    processingGesture = nullptr;
}

void InputGestureManager::appendTrace() {
    tracePositionQueue.push_back(gestureInfo.ScreenPosition);
    traceTimeQueue.push_back(engine::Time::deltaTime());
    while (static_cast<int>(tracePositionQueue.size()) > TraceQueryCount) {
        tracePositionQueue.pop_front();
        traceTimeQueue.pop_front();
    }
}

void InputGestureManager::updateDrag() {
    // While tracing, time and distance cover only the queued frames, so they reflect recent
    // movement rather than the whole press. Otherwise both add up from the zeros set in doDown().
    if (IsTrace) {
        double sum = 0;
        for (float t : traceTimeQueue) sum += t;
        gestureInfo.DeltaTime = sum;
        gestureInfo.DragDistance = traceVector(0, 0);
    } else {
        gestureInfo.DeltaTime += engine::Time::deltaTime();
        gestureInfo.DragDistance = gestureInfo.DragDistance + traceVector(0, 0);
    }
}

Vec3 InputGestureManager::traceVector(int s, int e) const {
    int n = static_cast<int>(tracePositionQueue.size());
    // A press that ends without a held frame reaches here with no trace point.
    if (n == 0) return Vec3{};
    // s counts from the oldest point and e back from the newest: with 20 points, (15, 0) gives
    // position[19] - position[15]. Out-of-range offsets are pulled back into the queue, and
    // crossed ends are swapped so that the result runs from older to newer.
    int start = std::clamp(s, 0, n - 1);
    int end = n - 1 - e;
    if (end < 0 || end >= n) end = n - 1;
    if (end < start) std::swap(start, end);
    return tracePositionQueue[static_cast<size_t>(end)] - tracePositionQueue[static_cast<size_t>(start)];
}

std::vector<std::string> InputGestureManager::debugLines() const {
    auto v = [](Vec3 p) {
        std::ostringstream o;
        o << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return o.str();
    };
    auto b = [](bool x) { return std::string(x ? "True" : "False"); };
    const GestureInfo& g = gestureInfo;
    return {"ScreenPosition = " + v(g.ScreenPosition),
            "DeltaPosition = " + v(g.DeltaPosition),
            "IsDown = " + b(g.IsDown),
            "IsDrag = " + b(g.IsDrag),
            "IsUp = " + b(g.IsUp),
            "DeltaTime = " + std::to_string(g.DeltaTime),
            "DragDistance = " + v(g.DragDistance),
            std::string("processingGesture = ") + (processingGesture ? "live" : "null")};
}

namespace {
// readTouch isn't registered as a field, so it keeps its default until code sets it.
const bool registered = engine::ComponentRegistry::instance()
                            .add<InputGestureManager>("InputGestureManager")
                            .field("IsTrace", &InputGestureManager::IsTrace)
                            .field("TraceQueryCount", &InputGestureManager::TraceQueryCount)
                            .field("showDebug", &InputGestureManager::showDebug)
                            .done();
}
