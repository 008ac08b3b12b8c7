/*
 * Shows one line of text at a time on the node named "Toast" under the ClaimFlight layer. The
 * static calls look that node up each time and hand the text to its component, which restarts its
 * age and pops in. From then on update() alone drives it: the age grows by frame time, the
 * graphics fade during the last FADE seconds, and at LIFE the node is switched off.
 */
#include "ui/Toast.hpp"

#include <vector>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "rules/ComfortLogic.hpp"
#include "ui/ClaimFlight.hpp"

namespace Tumblepaw::UIModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<Toast>("Toast").done();

engine::SceneNode* toastNode() {
    ClaimFlight* layer = ClaimFlight::get();
    return layer ? layer->node()->find("Toast") : nullptr;
}

void setAlpha(engine::SceneNode& n, float a) {
    std::vector<engine::Graphic*> graphics;
    n.getComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* g : graphics) g->setGroupAlpha(a);
}
}  // namespace

bool Toast::show(const std::string& text) {
    engine::SceneNode* n = toastNode();
    Toast* toast = n ? n->getComponent<Toast>() : nullptr;
    if (!toast) return false;
    toast->say(text);
    return true;
}

std::string Toast::showing() {
    engine::SceneNode* n = toastNode();
    if (!n || !n->activeSelf()) return {};
    engine::SceneNode* label = n->find("Label");
    auto* t = label ? label->getComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

void Toast::say(const std::string& text) {
    engine::SceneNode* n = node();
    if (engine::SceneNode* label = n->find("Label"))
        if (auto* t = label->getComponent<engine::Text>()) t->text = text;
    n->setActive(true);
    n->setAsLastSibling();  // over any flight under way
    // A line that replaces one already fading would otherwise start half transparent.
    setAlpha(*n, 1);
    age_ = 0;
    // Stops the pop of the previous line, so two tweens never drive the scale together.
    engine::Tween::kill(n);
    if (ComfortLogic::isReducedMotion()) {
        n->localScale = {1, 1, 1};
    } else {
        n->localScale = {0.6f, 0.6f, 1};
        engine::Tween::scaleTo(n, 1.0f, 0.25f).ease(engine::Ease::OutBack);
    }
}

void Toast::update() {
    age_ += engine::Time::deltaTime();
    engine::SceneNode* n = node();
    if (age_ >= LIFE) {
        setAlpha(*n, 1);
        n->setActive(false);
        return;
    }
    // With LIFE 2.2 and FADE 0.3 the fade starts at 1.9 s; at 2.05 s the alpha is 0.15 / 0.3 =
    // 0.5.
    if (age_ > LIFE - FADE) setAlpha(*n, (LIFE - age_) / FADE);
}

}  // namespace Tumblepaw::UIModule
