/*
 * Turns the touches or mouse of one frame into pointer callbacks on scene nodes. Each pointer is
 * raycast against the UI, then taken through hover, press, drag, release and, for the mouse, the
 * wheel, in that order. What must last between frames sits in a map keyed by pointer id. The press
 * and drag nodes are chosen at the press and remembered, so later events reach them even when the
 * pointer has moved elsewhere. Handlers are looked up again at each send, and a null or destroyed
 * node receives nothing.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <map>

#include "platform/input/Input.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {

struct PointerState {
    Ref<SceneNode> pressNode;
    Ref<SceneNode> dragNode;
    std::vector<Ref<SceneNode>> hovered;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
    // Set at the press and cleared when a drag on another node takes the press over.
    bool eligibleForClick = false;
    // False until the first pass, so that pass reports a zero delta instead of a jump from the
    // origin.
    bool seen = false;
};

struct PointerInput {
    int id;
    Vec2 position;
    bool down, up, held;
    bool hovers;  // a mouse hovers without a press; a finger only while it touches
};

// The mouse lives under id -1, fingers under their own ids.
std::map<int, PointerState>& states() {
    static std::map<int, PointerState> s;
    return s;
}

// The handlers are gathered in a list first, so the walk over the components has ended before any
// callback runs. Disabled components are left out.
std::vector<PointerHandler*> handlersOn(SceneNode* n) {
    std::vector<PointerHandler*> out;
    if (!n || n->isDestroyed()) return out;
    for (auto& c : n->components())
        if (auto* h = componentCast<PointerHandler>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

// Returns the node, not the handler, because sendTo then reaches each matching handler on it.
template <class Pred>
SceneNode* firstUp(SceneNode* from, Pred takes) {
    for (SceneNode* n = from; n; n = n->parent())
        for (PointerHandler* h : handlersOn(n))
            if (takes(*h)) return n;
    return nullptr;
}

template <class Pred, class Fn>
void sendTo(SceneNode* n, Pred takes, Fn fn) {
    for (PointerHandler* h : handlersOn(n))
        if (takes(*h)) fn(*h);
}

bool contains(const std::vector<Ref<SceneNode>>& v, SceneNode* n) {
    return std::any_of(v.begin(), v.end(), [n](const Ref<SceneNode>& r) { return r.get() == n; });
}

// Filled every frame; the list keeps its room between frames.
const std::vector<PointerInput>& pointers() {
    thread_local std::vector<PointerInput> out;
    out.clear();
    if (Input::touchCount() > 0) {
        // Touches also drive mouse button 0; taking both would press twice.
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::getTouch(i);
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // On its last frame a finger is up and no longer held; on its first it is both down
            // and held.
            out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended, true});
        }
        return out;
    }
    out.push_back({-1, Input::mousePosition(), Input::getMouseButtonDown(0), Input::getMouseButtonUp(0),
                   Input::getMouseButton(0), true});
    return out;
}

bool anyHandler(PointerHandler&) {
    return true;
}
bool pressTaker(PointerHandler& h) {
    return h.takesPress();
}
bool dragTaker(PointerHandler& h) {
    return h.takesDrag();
}

// Enter and exit along the chain of parents under the pointer.
void hover(const PointerInput& in, PointerState& st, SceneNode* top, PointerEventData& e) {
    thread_local std::vector<Ref<SceneNode>> now;
    now.clear();
    // A finger on its last frame is neither held nor down, so the chain stays empty and its exits
    // go out before release sends pointerUp.
    if (in.hovers && (in.id < 0 || in.held || in.down))
        for (SceneNode* n = top; n; n = n->parent()) now.emplace_back(n);
    // Only the difference between the chains is sent: moving from one child to its sibling exits
    // the first and enters the second, while their common parent hears nothing.
    for (auto& old : st.hovered)
        if (SceneNode* n = old.get(); n && !contains(now, n))
            sendTo(n, anyHandler, [&](PointerHandler& h) { h.pointerExit(e); });
    for (auto& r : now)
        if (!contains(st.hovered, r.get()))
            sendTo(r.get(), anyHandler, [&](PointerHandler& h) { h.pointerEnter(e); });
    st.hovered.assign(now.begin(), now.end());
}

// A drag starts once the pointer has gone far enough; a press then no longer clicks unless the
// same node takes both.
void dragWhileHeld(const PointerInput& in, PointerState& st, PointerEventData& e) {
    // Measured from the press, not from the last frame: pressed at (100, 100) and now at (106,
    // 108) is exactly 10 pixels, enough for the default threshold.
    if (!st.dragging && (in.position - st.pressPosition).length() >= EventSystem::dragThreshold) {
        st.dragging = true;
        sendTo(st.dragNode.get(), dragTaker, [&](PointerHandler& h) { h.beginDrag(e); });
        if (st.pressNode.get() != st.dragNode.get()) {
            sendTo(st.pressNode.get(), pressTaker, [&](PointerHandler& h) { h.pointerUp(e); });
            // With the press node forgotten, release sends neither a second pointerUp nor a click.
            st.pressNode.reset();
            st.eligibleForClick = false;
        }
    }
    // Also runs in the frame the drag begins, so beginDrag comes before the first drag. A pointer
    // at rest sends none.
    if (st.dragging && (e.delta.x != 0 || e.delta.y != 0))
        sendTo(st.dragNode.get(), dragTaker, [&](PointerHandler& h) { h.drag(e); });
}

void release(const PointerInput& in, PointerState& st, SceneNode* top, PointerEventData& e) {
    if (SceneNode* p = st.pressNode.get()) {
        sendTo(p, pressTaker, [&](PointerHandler& h) { h.pointerUp(e); });
        bool over = false;
        // Walks up from the hit, so letting go over a child graphic of the pressed node still
        // counts as being over it.
        for (SceneNode* n = top; n; n = n->parent()) over = over || n == p;
        if (st.eligibleForClick && over) sendTo(p, pressTaker, [&](PointerHandler& h) { h.pointerClick(e); });
    }
    if (st.dragging) sendTo(st.dragNode.get(), dragTaker, [&](PointerHandler& h) { h.endDrag(e); });
    st.pressNode.reset();
    st.dragNode.reset();
    st.dragging = false;
    st.eligibleForClick = false;
    if (in.id >= 0) {
        // A lifted finger hovers nothing.
        for (auto& old : st.hovered)
            sendTo(old.get(), anyHandler, [&](PointerHandler& h) { h.pointerExit(e); });
        st.hovered.clear();
    }
}

void processPointer(const Scene& scene, const PointerInput& in, PointerState& st) {
    thread_local std::vector<UiHit> hits;
    UiLayout::raycastAll(scene, in.position, hits);
    SceneNode* top = hits.empty() ? nullptr : hits.front().node;
    PointerEventData e;
    e.pointerId = in.id;
    e.position = in.position;
    e.delta = st.seen ? in.position - st.lastPosition : Vec2{0, 0};
    e.pressPosition = st.pressPosition;
    e.hit = top;
    st.seen = true;
    st.lastPosition = in.position;

    hover(in, st, top, e);
    if (in.down) {
        // The event was filled in before the press was known, so both copies are updated for
        // pointerDown to see the new position.
        st.pressPosition = e.pressPosition = in.position;
        // The two searches are independent: for a button inside a scroll list the press node is
        // the button and the drag node the list.
        st.pressNode = firstUp(top, pressTaker);
        st.dragNode = firstUp(top, dragTaker);
        st.dragging = false;
        st.eligibleForClick = true;
        sendTo(st.pressNode.get(), pressTaker, [&](PointerHandler& h) { h.pointerDown(e); });
    }
    // The release frame is included, so its last movement can still start or continue a drag
    // before release ends it.
    if ((in.held || in.up) && st.dragNode) dragWhileHeld(in, st, e);
    if (in.up) release(in, st, top, e);
    if (in.id < 0) {
        // Only the mouse pass reads the wheel, so fingers never apply it. Its target is found
        // afresh from the hit, whatever is pressed.
        Vec2 wheel = Input::mouseScrollDelta();
        auto scrolls = [](PointerHandler& h) { return h.takesScroll(); };
        if (wheel.x != 0 || wheel.y != 0)
            sendTo(firstUp(top, scrolls), scrolls, [&](PointerHandler& h) { h.scroll(wheel); });
    }
}

}  // namespace

void EventSystem::process(Scene& scene) {
    const auto& list = pointers();
    auto& all = states();
    for (auto& in : list) processPointer(scene, in, all[in.id]);
    // Forget fingers that have lifted.
    for (auto it = all.begin(); it != all.end();) {
        // A lifted finger is still listed in the frame it ends and goes at the next pass, so a
        // reused id starts with a fresh state. The mouse entry stays even while touches replace it
        // in the list.
        bool live =
            std::any_of(list.begin(), list.end(), [&](const PointerInput& p) { return p.id == it->first; });
        if (!live && it->first >= 0)
            it = all.erase(it);
        else
            ++it;
    }
}

// Drops presses, drags and hovers without sending any pointerUp, endDrag or pointerExit.
void EventSystem::reset() {
    states().clear();
}

bool EventSystem::isPointerOverUI(Vec2 p) {
    return !raycastAll(p).empty();
}

bool EventSystem::isPointerOverUI() {
    Vec2 p = Input::touchCount() > 0 ? Input::getTouch(0).position : Input::mousePosition();
    return isPointerOverUI(p);
}

std::vector<UiHit> EventSystem::raycastAll(Vec2 p) {
    return UiLayout::raycastAll(p);
}

}  // namespace engine
