#include "ui/MissionCanvas.hpp"

#include <string>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"

namespace Tumblepaw {

void MissionCanvas::awake() {
    engine::SceneNode* w = node()->child(0);
    if (!w) {
        engine::log::error("mission screen has no wrapper");
        return;
    }
    wrapper = w;
    w->setActive(false);
    scrollContent = w->find("ItemMenuPanel/ScrollView/Content");
    if (!scrollContent) engine::log::error("mission screen has no scroll content");
}

void MissionCanvas::show() {
    if (!built_) buildList();
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
}

void MissionCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

void MissionCanvas::buildList() {
    built_ = true;
    engine::SceneNode* content = scrollContent.get();
    engine::SceneNode* templ = content ? content->find("Node") : nullptr;
    if (!templ) {
        engine::log::error("mission screen has no row template");
        return;
    }
    templ->setActive(false);
    for (MissionCategory category : CATEGORIES) {
        auto master = MissionLogic::getMissionMaster(category);
        if (!master) continue;
        std::string err;
        engine::SceneNode* n = engine::cloneNode(*templ, content, &err);
        if (!n) {
            engine::log::error("mission row copy failed: {}", err);
            return;
        }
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
