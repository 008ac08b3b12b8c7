#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

// The board's income per second, doubled while double mode runs.
class EarnRenderer : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void awake() override;
    void update() override;
};

}  // namespace Tumblepaw::UIModule
