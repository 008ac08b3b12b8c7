/*
 * Switches a tile's edge pieces on or off by looking at the records around it. render() takes the
 * tile's record from the Box on the parent node and shows a piece where the neighbour exists and
 * isn't closed. It must run again whenever a neighbour changes type, as nothing here watches for
 * that.
 */
#include "board/BoxFillerRenderer.hpp"

#include <string>

#include "board/Box.hpp"
#include "board/MapLogic.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/SpriteFinder.hpp"

namespace Tumblepaw::BoxModule {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BoxFillerRenderer>("BoxFillerRenderer")
                            .field("sortingOrder", &BoxFillerRenderer::sortingOrder)
                            .done();
}

void BoxFillerRenderer::render() {
    engine::SceneNode* tile = node()->parent();
    auto* box = tile ? tile->getComponent<Box>() : nullptr;
    if (!box || !box->boxData) return hide();
    auto sprite = SpriteFinder::getSprite(SPRITE);
    std::vector<MapLogic::Direction> dirs = MapLogic::getDirections();
    for (size_t i = 0; i < dirs.size(); ++i) {
        engine::SceneNode* piece = node()->child(i);
        // With fewer children than directions, the remaining directions are skipped.
        if (!piece) break;
        // For a tile at (2, 3), child 2 has offset (1, -1) and looks at (3, 2).
        auto neighbour = MapLogic::getBoxData(box->boxData->x + dirs[i].x, box->boxData->y + dirs[i].y);
        bool show = neighbour && neighbour->boxType != BoxType::CLOSED;
        piece->setActive(show);
        if (!show) continue;
        if (auto* r = piece->getComponent<engine::SpriteRenderer>()) {
            r->sprite = sprite ? sprite->path : std::string();
            r->sortingOrder = sortingOrder;
        }
    }
}

void BoxFillerRenderer::hide() {
    for (const auto& child : node()->children()) child->setActive(false);
}

}  // namespace Tumblepaw::BoxModule
