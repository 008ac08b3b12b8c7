#pragma once
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/ui/UiHit.hpp"

namespace engine {

class Scene;

// The UI event pass, run once a frame after Input has its events and before the components
// update: hover enter and exit, press, release and click, drags and the mouse wheel, sent to
// the PointerHandler components under each pointer (every touch, else the mouse).
//
// A press goes to the first node, from the top-most hit up its parents, with a press handler;
// a release there after the pointer stayed on (or came back to) that node clicks it. A drag
// past `dragThreshold` goes to the first drag handler above the hit; when that is another node
// (a scroll list under a button) the press is cancelled and no click follows.
class EventSystem {
public:
    static void process(Scene& scene);
    static void reset();

    // Whether any UI graphic lies under the pointer (the first touch, else the mouse).
    static bool isPointerOverUI();
    static bool isPointerOverUI(Vec2 screenPoint);
    static std::vector<UiHit> raycastAll(Vec2 screenPoint);

    static inline float dragThreshold = 10;  // pixels
};

}  // namespace engine
