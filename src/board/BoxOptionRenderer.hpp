#pragma once
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxModule {

// The sea around a tile: foam pieces drifting outwards, a swelling wave and a reef.
class BoxOptionRenderer : public engine::Component {
public:
    engine::Ref<engine::SceneNode> waveWrapper;
    engine::Ref<engine::SceneNode> wave;
    engine::Ref<engine::SceneNode> reef;
    int sortingOrder = 0;

    // Finds "WAVE_WRAPPER", "WAVE" and "REEF" and hides them.
    void awake() override;
    void renderWave();
    void renderReef();
    void hideWave();
    void hideReef();
};

}  // namespace Tumblepaw::BoxModule
