/*
 * Runs the HUD: sends button taps to the screens they open, drives the tools fan and keeps the
 * badges current. start() records where each tool sits when the fan is open, then closes it, so it
 * must run before showTools(). showTools() and hideTools() move the tools between those places and
 * the button, and toolsShowing tells late tween callbacks which state is wanted. render() runs on
 * enable, on show() and after a shop purchase or level-up, while update() polls the badges about
 * once a second.
 */
#include "ui/UIManager.hpp"

#include <string>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/TimerManager.hpp"
#include "items/EffectManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ComfortLogic.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::UIModule {

namespace {

// Screens the HUD opens are found by their layout type name, so the HUD needs no code of
// the screens it leads to. Calls `op` on the first live component of that type;
// false when there is none or it has no such operation.
bool callLive(const std::string& type, const std::string& op, engine::SceneNode* arg) {
    // True means the operation was found and called, not that it had an effect. The names are
    // checked before the scene is scanned, and the scan ends at the first match.
    engine::Scene* scene = engine::Scene::current();
    const engine::ComponentTypeInfo* info = engine::ComponentRegistry::instance().find(type);
    if (!scene || !info) return false;
    auto it = info->operations.find(op);
    if (it == info->operations.end()) return false;
    for (engine::Component* c : scene->findObjectsOfType<engine::Component>(true))
        if (c->typeName() == type) {
            it->second.call(*c, arg);
            return true;
        }
    return false;
}

engine::Vec3 flat(engine::Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

// Looks the node up afresh on each call, relative to the HUD's own node. The result can be null
// when the layout has no such node.
engine::SceneNode* UIManager::path(const char* p) const {
    return node()->find(p);
}

// Both notifications lead to render(), since the shop badge depends on the last animal in the shop
// list and on its shopCount.
void UIManager::awake() {
    auto& hub = engine::NotificationCenter::instance();
    hub.addObserver(this, "onShopBuy", [this](const engine::Notification&) { onShopBuy(); });
    hub.addObserver(this, "onLevelup", [this](const engine::Notification&) { onLevelup(); });
}

void UIManager::onEnable() {
    render();
}

void UIManager::start() {
    toolsPositions.clear();
    if (engine::SceneNode* list = path("Wrapper/Tools/ToolList")) {
        // Rects resolve lazily; read positions that agree with the layout.
        engine::UiLayout::syncTree(*node());
        // These are the open places that showTools() sends the tools to, so they must be read
        // before any fan tween moves a tool.
        for (auto& child : list->children())
            toolsPositions.emplace_back(engine::Ref<engine::SceneNode>(child.get()),
                                        child->localPosition.xy());
        list->setActive(false);
    }
    // Set before render(), because renderBadges() reads it to decide whether the closed button
    // carries the badge.
    toolsShowing = false;
    // Gold popups never cover the numbers and buttons of the HUD.
    if (auto* effects = BoxItemModule::EffectManager::i())
        for (const char* p : {"Wrapper/Top/GoldBack", "Wrapper/Top/EarnBack", "Wrapper/Top/SpawnBar",
                              "Wrapper/ButtonsBackground", "Wrapper/AnimalListButton"})
            effects->keepClearOf(path(p));
    render();
}

void UIManager::update() {
    vibrationTimer += engine::Time::deltaTime();
    badgeTimer += engine::Time::deltaTime();
    if (badgeTimer > 1) renderBadges();
}

// Resets the timer on every call, not just from update(): a call 0.7 s into the wait puts the next
// poll more than a full second away.
void UIManager::renderBadges() {
    badgeTimer = 0;
    const bool missions = MissionLogic::hasClaimable();
    const bool gift = DailyGiftLogic::canClaim();
    if (engine::SceneNode* b = path("Wrapper/Tools/ToolList/MissionButton/Badge")) b->setActive(missions);
    if (engine::SceneNode* b = path("Wrapper/Tools/ToolList/DailyGiftButton/Badge")) b->setActive(gift);
    // The open fan shows each tool's own badge; the closed button's would sit on its lowest caption.
    if (engine::SceneNode* b = path("Wrapper/Tools/ToolsButton/Badge"))
        b->setActive((missions || gift) && !toolsShowing);
}

// Switches the first child and not the HUD's own node, so this component stays active while hidden
// and its timers and notifications go on. render() then catches up on what changed.
void UIManager::show() {
    if (engine::SceneNode* root = node()->child(0)) root->setActive(true);
    render();
}

void UIManager::hide() {
    if (engine::SceneNode* root = node()->child(0)) root->setActive(false);
}

// One handler serves the HUD's screen buttons and tells them apart by node name, so renaming a
// node in the layout cuts it off from its action. An unknown name does nothing.
void UIManager::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    // A screen opened from the tools fan closes the fan behind it.
    if (toolsShowing && btn->parent() == path("Wrapper/Tools/ToolList")) hideTools();
    if (btn->name == "SettingMenuButton") {
        if (!callLive("UISettingCanvas", "show", nullptr)) engine::log::warning("no settings screen to show");
    } else if (btn->name == "ShopButton") {
        if (!callLive("UIAnimalShopCanvas", "show", nullptr)) engine::log::warning("no shop to show");
    } else if (btn->name == "AnimalListButton") {
        if (!callLive("UIAnimalListCanvas", "toggle", nullptr))
            engine::log::warning("no animal list to show");
    } else if (btn->name == "MissionButton") {
        if (!callLive("MissionCanvas", "show", nullptr)) engine::log::warning("no mission screen to show");
    } else if (btn->name == "DailyGiftButton") {
        if (!callLive("DailyGiftCanvas", "show", nullptr))
            engine::log::warning("no daily gift screen to show");
    } else if (btn->name == "UpgradeButton") {
        if (!callLive("UpgradeCanvas", "show", nullptr)) engine::log::warning("no upgrades screen to show");
    } else if (btn->name == "MiniGameButton") {
        if (!callLive("MiniGameMenuCanvas", "show", nullptr))
            engine::log::warning("no mini-games menu to show");
    } else if (btn->name == "SortButton") {
        if (MapManager* map = MapManager::i()) map->sortList();
    }
}

// Every tap restarts or attaches the timer through attachTimer() and posts "onTap"; the vibration
// alone is held back by VIBRATION_GAP.
void UIManager::tapBaketsu(engine::SceneNode* button) {
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->userConfigData && db->userConfigData->vibration && vibrationTimer > VIBRATION_GAP) {
        VibrationWrapper::impact(1);
        // Reset only when a vibration fires, so the gap runs from the last vibration. Resetting on
        // every tap would keep fast tapping from ever vibrating again.
        vibrationTimer = 0;
    }
    if (TimerManager* timer = TimerManager::i()) timer->attachTimer();
    engine::NotificationCenter::instance().post(this, "onTap");
    // The tap has already counted by now; without a button just the squash and the effect are
    // skipped.
    if (!button) return;
    engine::Tween::kill(button, false);
    // A quick second tap would otherwise start from a half-squashed shape and yoyo back to that
    // instead of to 1. One squash takes 0.1 s out to 1.2 by 0.8 and 0.1 s back.
    button->localScale = {1, 1, button->localScale.z};
    engine::Tween::scaleTo(button, engine::Vec3{1.2f, 0.8f, button->localScale.z}, 0.1f)
        .loops(2, engine::LoopType::Yoyo);
    if (auto* effects = BoxItemModule::EffectManager::i()) effects->showBaketsu(button);
}

void UIManager::toggleTools() {
    if (toolsShowing)
        hideTools();
    else
        showTools();
}

void UIManager::showTools() {
    // Set first: renderBadges() below reads it, and a close still under way checks it before
    // switching the list off.
    toolsShowing = true;
    // A still dim behind the open fan sets its captions apart from the dogs and badges below.
    if (engine::SceneNode* dim = path("Wrapper/ToolsDim")) dim->setActive(true);
    renderBadges();
    engine::SceneNode* list = path("Wrapper/Tools/ToolList");
    engine::SceneNode* button = path("Wrapper/Tools/ToolsButton");
    if (!list || !button) return;
    list->setActive(true);
    const bool still = ComfortLogic::isReducedMotion();
    // The tools fly out from the button. Its local position is used as it is in the list's space,
    // so the two match only while the list's origin lies on its parent's.
    engine::Vec3 from = flat(button->localPosition.xy());
    for (auto& child : list->children()) {
        const engine::Vec2* to = toolsPosition(child.get());
        // A child added after start() has no recorded place and stays where it is.
        if (!to) continue;
        // A closing tween still running would otherwise pull the tool back to the button.
        engine::Tween::kill(child.get());
        child->localPosition = still ? flat(*to) : from;
        if (!still) engine::Tween::localMoveTo(child.get(), flat(*to), TOOLS_TWEEN_TIME);
    }
    // With reduced motion the fan is in place at once and fades in.
    if (still) {
        engine::Tween::kill(list);
        ScreenFade::fadeIn(list);
    }
}

// Clears the flag before anything moves, so the completion callbacks find the fan closed and
// switch the list off. The list has to stay active until then, or the closing would not be seen.
void UIManager::hideTools() {
    toolsShowing = false;
    if (engine::SceneNode* dim = path("Wrapper/ToolsDim")) dim->setActive(false);
    renderBadges();
    engine::SceneNode* list = path("Wrapper/Tools/ToolList");
    engine::SceneNode* button = path("Wrapper/Tools/ToolsButton");
    if (!list || !button) return;
    engine::Vec3 to = flat(button->localPosition.xy());
    engine::Ref<engine::SceneNode> listRef(list);
    // With reduced motion the tools stay in place and the list fades as a whole. An empty list
    // skips this and is switched off at the end.
    if (ComfortLogic::isReducedMotion() && list->childCount() > 0) {
        for (auto& child : list->children()) engine::Tween::kill(child.get());
        engine::Tween::kill(list);
        ScreenFade::fadeOut(list, [this, listRef] {
            if (engine::SceneNode* l = listRef.get(); l && !toolsShowing) l->setActive(false);
        });
        return;
    }
    for (auto& child : list->children()) {
        engine::Tween::kill(child.get());
        // Each tool's tween carries the same callback and the same duration, so the first to
        // finish hides the list and the others repeat it to no effect.
        engine::Tween::localMoveTo(child.get(), to, TOOLS_TWEEN_TIME).onComplete([this, listRef] {
            // A later showTools() may have reopened the fan while this closed.
            if (engine::SceneNode* l = listRef.get(); l && !toolsShowing) l->setActive(false);
        });
    }
    // An empty fan has no tween to close it.
    if (list->childCount() == 0) list->setActive(false);
}

void UIManager::onLevelup() {
    render();
}

void UIManager::onShopBuy() {
    render();
}

void UIManager::render() {
    engine::SceneNode* shop = path("Wrapper/ButtonsBackground/ShopButton");
    auto list = AnimalLogic::getShopAnimalMasterList();
    if (!list.empty() && shop && shop->child(0)) {
        engine::SceneNode* badge = shop->child(0);
        // Off first, so a missing progress record leaves it off. With level 8 last in the shop
        // list, the badge shows while that level's shopCount is 0 and goes once it is 1.
        badge->setActive(false);
        auto progress = AnimalLogic::getPlayerAnimalData(list.back()->level);
        if (progress && progress->shopCount == 0) badge->setActive(true);
    }
    // Anything that hides one of these nodes is undone at the next render().
    for (const char* p :
         {"Wrapper/ButtonsBackground/ShopButton", "Wrapper/Tools/ToolsButton", "Wrapper/Double"})
        if (engine::SceneNode* n = path(p)) n->setActive(true);
    renderBadges();
}

// The pointer leads into toolsPositions, so it must not be kept across a start(), which refills
// the vector. Null means the child has no recorded place.
const engine::Vec2* UIManager::toolsPosition(const engine::SceneNode* child) const {
    for (auto& [ref, pos] : toolsPositions)
        if (ref.get() == child) return &pos;
    return nullptr;
}

namespace {
// Registers the operations by name during static initialisation, the same registry callLive()
// searches for other screens.
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIManager>("UIManager")
                            .op("show", &UIManager::show)
                            .op("hide", &UIManager::hide)
                            .op("onClickButton", &UIManager::onClickButton)
                            .op("tapBaketsu", &UIManager::tapBaketsu)
                            .op("toggleTools", &UIManager::toggleTools)
                            .op("showTools", &UIManager::showTools)
                            .op("hideTools", &UIManager::hideTools)
                            .done();
}

}  // namespace Tumblepaw::UIModule
