/*
 * Shows the amount of gold received and closes itself. show() restarts the clock and fills the
 * label, update() counts the time while the notice is up, and hide() ends it, called from update()
 * or through the registered "hide" operation.
 */
#include "ui/GoldAlertCanvas.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/TapWrapper.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw {

void GoldAlertCanvas::show(double earn) {
    isShowing = true;
    time = 0;
    if (engine::SceneNode* w = node()->find("Wrapper")) {
        w->setActive(true);
        ScreenFade::open(w);
    }
    if (engine::SceneNode* label = node()->find("Wrapper/GoldLabel"))
        if (auto* t = label->getComponent<engine::Text>()) t->text = GoldLogic::getGoldStr(earn);
}

void GoldAlertCanvas::hide() {
    isShowing = false;
    if (engine::SceneNode* w = node()->find("Wrapper")) w->setActive(false);
}

void GoldAlertCanvas::update() {
    if (!isShowing) return;
    time += engine::Time::deltaTime();
    // A tap at 0.8 s is ignored, so a tap already under way does not close the notice; one at 1.2
    // s closes it.
    if ((time > 1.0f && TapWrapper::getMouseButtonDown()) || time > 5.0f) hide();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<GoldAlertCanvas>("GoldAlertCanvas")
                            .op("hide", &GoldAlertCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw
