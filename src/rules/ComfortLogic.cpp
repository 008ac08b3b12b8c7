/*
 * Reads the comfort options afresh from the settings record on each call, with a default when
 * there is none, and passes two of them to the engine.
 */
#include "rules/ComfortLogic.hpp"

#include "core/DatabaseManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw {

namespace {
const PermanentUserConfigData* config() {
    DatabaseManager* db = DatabaseManager::i();
    return db && db->userConfigData ? db->userConfigData.get() : nullptr;
}
}  // namespace

bool ComfortLogic::isTapToMove() {
    const auto* c = config();
    return c && c->tapToMove;
}

bool ComfortLogic::isShowLevels() {
    const auto* c = config();
    return c && c->showLevels;
}

bool ComfortLogic::isReducedMotion() {
    const auto* c = config();
    return c && c->reducedMotion;
}

float ComfortLogic::getTextScale() {
    const auto* c = config();
    return c ? PermanentUserConfigData::nearestTextScale(c->textScale) : 1.0f;
}

// Works with the options as they are at the call; after a change to either, it has to run again to
// pass the new value on.
void ComfortLogic::apply() {
    engine::TweenManager::instance().setReducedMotion(isReducedMotion());
    engine::Text::setUserScale(getTextScale());
}

}  // namespace Tumblepaw
