#pragma once

namespace engine {

class SceneNode;
class Graphic;

// One graphic under a screen point. Valid until the end of the frame.
struct UiHit {
    SceneNode* node = nullptr;
    Graphic* graphic = nullptr;
};

}  // namespace engine
