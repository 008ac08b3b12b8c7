/*
 * Draws one tool status slot: an icon while the tool is in effect, with the time left when a
 * window is running. init chooses the tool and draws at once; from then on update redraws about
 * once a second, so a tool that starts or ends shows with that delay. Before init, update does
 * nothing.
 */
#include "ui/FunctionNode.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/ToolLogic.hpp"

namespace Tumblepaw {

// The neutral value differs by tool: double mode and spawn level are off at 0, spawn speed and
// gift rate at 1. A type without a case counts as not in effect.
bool FunctionNode::inEffect(DropType type) {
    switch (type) {
        case DropType::HOLD:
            return ToolLogic::canHoldButton();
        case DropType::NO_ADS:
            return ToolLogic::canNoAds();
        case DropType::QUICK_MERGE:
            return ToolLogic::canQuickMerge();
        case DropType::DOUBLE_MODE:
            return ToolLogic::getDoubleModeRest() > 0;
        case DropType::SPANW_LEVEL:
            return ToolLogic::getSpawnLevel() > 0;
        case DropType::SPAWN_SPEED:
            return ToolLogic::getSpawnSpeed() > 1;
        case DropType::GIFT_RATE:
            return ToolLogic::getGiftRate() > 1;
        default:
            return false;
    }
}

// NO_ADS has no case here although inEffect can light its slot, so it takes the empty default and
// render leaves the picture alone.
std::string FunctionNode::spritePath(DropType type) {
    switch (type) {
        case DropType::HOLD:
            return "Sprites/status_AutoFast";
        case DropType::QUICK_MERGE:
            return "Sprites/status_AutoMerge";
        case DropType::DOUBLE_MODE:
            return "Sprites/status_Earnx2";
        case DropType::SPANW_LEVEL:
            return "Sprites/status_SpawnLvUp";
        case DropType::SPAWN_SPEED:
            return "Sprites/status_SpeedUP";
        case DropType::GIFT_RATE:
            return "Sprites/status_DoubleGifts";
        default:
            return {};
    }
}

void FunctionNode::init(DropType _type) {
    dropType = _type;
    isActive = true;
    render();
}

void FunctionNode::update() {
    if (!isActive) return;
    time += engine::Time::deltaTime();
    if (time > 1) {
        time = 0;
        render();
    }
}

void FunctionNode::render() {
    engine::SceneNode* holder = node()->child(0);
    if (!holder) return;
    // Hidden first, so the early return below leaves the slot empty once the tool has ended.
    holder->setActive(false);
    if (!inEffect(dropType)) return;
    holder->setActive(true);
    // Comes before the sprite lookup, so the time left is refreshed even when the path is empty or
    // the sprite is not found.
    renderRest();
    const std::string path = spritePath(dropType);
    if (path.empty()) return;
    auto sprite = SpriteFinder::getSprite(path);
    if (!sprite) return;
    if (auto* image = holder->getComponent<engine::Image>()) image->sprite = sprite->path;
    if (engine::SceneNode* inner = holder->child(0))
        if (auto* image = inner->getComponent<engine::Image>()) image->sprite = sprite->path;
}

// Rounds up, so a running window never reads 0:00: 0.3 s gives "0:01", 59.2 s gives "1:00" and 125
// s gives "2:05". Minutes are not split into hours, so 3600 s gives "60:00". The negated test also
// turns away NaN.
std::string FunctionNode::restText(double seconds) {
    if (!(seconds > 0)) return {};
    const int s = static_cast<int>(std::ceil(seconds));
    return fmt::format("{}:{:02d}", s / 60, s % 60);
}

void FunctionNode::renderRest() {
    engine::SceneNode* holder = node()->child(0);
    engine::SceneNode* pill = holder ? holder->find("RestBack") : nullptr;
    engine::SceneNode* rest = pill ? pill->find("Rest") : nullptr;
    auto* text = rest ? rest->getComponent<engine::Text>() : nullptr;
    if (!text) return;
    text->text = restText(ToolLogic::getWindowRest(dropType));
    // A tool in effect with no window running has an empty text, and its pill is hidden with it.
    pill->setActive(!text->text.empty());
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<FunctionNode>("FunctionNode").done();
}

}  // namespace Tumblepaw
