#pragma once
#include <memory>

#include "core/BoxData.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw::BoxItemModule {

class AnimalGesture;

// Tap to move, for players who can't drag easily: a tapped dog stays selected, and the next
// tap on a tile (or on what stands there) sends it there as if it had been dropped. The
// selected dog carries a ring at its feet and an arrow over its head.
class TapMoveSelection {
public:
    static AnimalGesture* selected();
    static void select(AnimalGesture& animal);
    static void clear();
    // A tap on `tile` while a dog is selected: the dog goes there with the rules of a drop and
    // the selection ends. False when no dog is selected (the tap is then the target's own). The
    // keyboard's and a gamepad's board cursor come here whatever the tap-to-move setting.
    static bool sendTo(const std::shared_ptr<BoxData>& tile);
    // The same for a tapped board object (a tile, or the item on one), with tap to move on.
    static bool sendTo(engine::SceneNode* tileOrItem);
};

}  // namespace Tumblepaw::BoxItemModule
