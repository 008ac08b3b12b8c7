/*
 * Builds the row of tool slots once, at start: it copies the panel's first child for each type in
 * ORDER, places the copy and hands it its type. From then on each FunctionNode refreshes itself.
 */
#include "ui/FunctionGroup.hpp"

#include <string>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/RectTransform.hpp"
#include "ui/FunctionNode.hpp"

namespace Tumblepaw {

void FunctionGroup::start() {
    engine::SceneNode* templ = node()->child(0);
    if (!templ) {
        engine::log::error("tools panel has no slot template");
        return;
    }
    // The template stays in the panel as a hidden model, so each copy is switched on below.
    templ->setActive(false);
    int index = 0;
    for (DropType type : ORDER) {
        std::string err;
        engine::SceneNode* slot = engine::cloneNode(*templ, node(), &err);
        if (!slot) {
            engine::log::error("tools slot copy failed: {}", err);
            return;
        }
        slot->name = "Slot" + std::to_string(static_cast<int>(type));
        slot->setActive(true);
        // A row of slots has no layout of its own: each one steps on from the template.
        engine::RectTransform& rt = slot->rectTransform();
        // Places follow the position in ORDER, not the enum value used in the name: with the
        // default spacing, index 2 sits 2 * 68 = 136 right of the template.
        rt.anchoredPosition = templ->rectTransform().anchoredPosition + spacing * static_cast<float>(index);
        ++index;
        if (auto* f = slot->getComponent<FunctionNode>()) f->init(type);
        nodeList.emplace_back(slot);
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<FunctionGroup>("FunctionGroup")
                            .field("spacing", &FunctionGroup::spacing)
                            .done();
}

}  // namespace Tumblepaw
