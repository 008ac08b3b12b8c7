#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

// The player's gold, written the one way gold is shown.
class GoldRenderer : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void awake() override;
    void update() override;
};

}  // namespace Tumblepaw::UIModule
