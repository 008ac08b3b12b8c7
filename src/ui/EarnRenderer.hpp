#pragma once
#include <optional>
#include <string>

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

private:
    // The label is rebuilt only when the rate or the language changes: a quiet frame allocates
    // nothing and reads no string table.
    double shownEarn_ = -1;
    bool patternRead_ = false;
    std::optional<std::string> patternLang_;
};

}  // namespace Tumblepaw::UIModule
