#pragma once
#include <string>

#include "core/DropType.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// One status slot of the tools panel: its tool's icon while the tool is in effect, else empty.
class FunctionNode : public engine::Component {
public:
    DropType dropType = DropType::HOLD;
    bool isActive = false;
    float time = 0;

    void init(DropType _type);
    void update() override;
    void render();

    // Whether the tool is in effect now.
    static bool inEffect(DropType type);
    // Its status sprite path; empty when the slot keeps the template's own icon.
    static std::string spritePath(DropType type);
    // The time left in a free window as "m:ss"; empty when none runs.
    static std::string restText(double seconds);

private:
    // The "Rest" label on its pill over the icon's foot.
    void renderRest();
};

}  // namespace Tumblepaw
