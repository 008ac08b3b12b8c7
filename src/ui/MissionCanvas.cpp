/*
 * Feeds game events into the mission and quest counts and shows both as rows of one list. awake
 * subscribes to the events and finds the wrapper and scroll content that the other methods rely
 * on. update refreshes the counts every second but redraws rows only while the screen is open. The
 * rows are copied from a template on the first show, quests first, then missions.
 */
#include "ui/MissionCanvas.hpp"

#include <string>

#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/time/Time.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"
#include "ui/QuestLogic.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw {

void MissionCanvas::awake() {
    // The observers are added before the layout is examined, so events are counted even when the
    // wrapper is missing and the method returns early.
    auto& hub = engine::NotificationCenter::instance();
    // A tap on a dog (a press let go where it stands) or on the speed-up button; a drag is none.
    hub.addObserver(this, "onTap", [](const engine::Notification&) {
        MissionLogic::addProgress(MissionCategory::TAP);
        QuestLogic::addProgress(QuestLogic::Kind::TAP);
    });
    // Every merge posts it, new level or not.
    hub.addObserver(this, "onLevelup", [](const engine::Notification&) {
        MissionLogic::addProgress(MissionCategory::MERGE);
        QuestLogic::addProgress(QuestLogic::Kind::MERGE);
        // Brings the LV record up to the player's level right after the merge instead of at the
        // next one-second pass.
        MissionLogic::refresh();
    });
    hub.addObserver(this, "onShopBuy", [](const engine::Notification&) {
        MissionLogic::addProgress(MissionCategory::SHOP);
        QuestLogic::addProgress(QuestLogic::Kind::BUY);
    });
    engine::SceneNode* w = node()->child(0);
    if (!w) {
        engine::log::error("mission screen has no wrapper");
        return;
    }
    wrapper = w;
    // Only the child is switched off. This component's own node is left alone, so update can go on
    // counting behind a closed screen.
    w->setActive(false);
    scrollContent = w->find("ItemMenuPanel/ScrollView/Content");
    if (!scrollContent) engine::log::error("mission screen has no scroll content");
}

void MissionCanvas::update() {
    _time += engine::Time::deltaTime();
    if (_time < 1) return;
    _time = 0;
    MissionLogic::refresh();
    if (isShowing()) render();
}

void MissionCanvas::show() {
    if (!built_) buildList();
    // Refreshed before the rows are drawn, so the screen opens on current counts and not on those
    // of up to a second ago.
    MissionLogic::refresh();
    render();
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    ScreenFade::open(wrapper.get());
}

bool MissionCanvas::isShowing() const {
    return wrapper && wrapper->activeSelf();
}

void MissionCanvas::render() {
    for (auto& ref : nodeList)
        if (engine::SceneNode* n = ref.get())
            if (auto* row = n->getComponent<MissionNode>()) row->render();
}

void MissionCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

void MissionCanvas::buildList() {
    // Set before anything can fail, so a broken layout is not built again on each open and rows
    // already made are not doubled.
    built_ = true;
    engine::SceneNode* content = scrollContent.get();
    engine::SceneNode* templ = content ? content->find("Node") : nullptr;
    if (!templ) {
        engine::log::error("mission screen has no row template");
        return;
    }
    // The template stays in the content as a hidden model, and each copy is switched on by itself.
    templ->setActive(false);
    for (int i = 0; i < QuestLogic::COUNT; ++i) {
        std::string err;
        engine::SceneNode* n = engine::cloneNode(*templ, content, &err);
        if (!n) {
            engine::log::error("quest row copy failed: {}", err);
            return;
        }
        n->name = "Quest" + std::to_string(i);
        n->setActive(true);
        nodeList.emplace_back(n);
        if (auto* row = n->getComponent<MissionNode>()) {
            // Both kinds of row use MissionNode: a quest row is told its index, a mission row
            // below gets its master through init.
            row->questIndex = i;
            row->render();
        }
    }
    for (MissionCategory category : CATEGORIES) {
        auto master = MissionLogic::getMissionMaster(category);
        // The lookup without a rank takes the first master of the category, so a category is left
        // out only when the list has none for it.
        if (!master) continue;
        std::string err;
        engine::SceneNode* n = engine::cloneNode(*templ, content, &err);
        if (!n) {
            engine::log::error("mission row copy failed: {}", err);
            return;
        }
        // Named after the category's number, not its place in the list, so a skipped category does
        // not shift the other names.
        n->name = "Node" + std::to_string(static_cast<int>(category));
        n->setActive(true);
        nodeList.emplace_back(n);
        if (auto* row = n->getComponent<MissionNode>()) {
            row->init(master);
            row->render();
        }
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MissionCanvas>("MissionCanvas")
                            .op("show", &MissionCanvas::show)
                            .op("hide", &MissionCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw
