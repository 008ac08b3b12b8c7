#pragma once
#include <string>

#include "platform/scene/Component.hpp"

namespace Tumblepaw::UIModule {

// A short line near the bottom of the screen that says what just happened off screen ("Copied
// to the clipboard"), then goes by itself. A new line replaces the one showing.
class Toast : public engine::Component {
public:
    static constexpr float LIFE = 2.2f;
    static constexpr float FADE = 0.3f;

    // Shows `text` on the scene's flight layer; false when the scene has none.
    static bool show(const std::string& text);
    // The line showing now, empty when none.
    static std::string showing();

    void update() override;

private:
    void say(const std::string& text);
    float age_ = 0;
};

}  // namespace Tumblepaw::UIModule
