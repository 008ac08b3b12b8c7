/*
 * Builds a building's picture and gauge, swaps the picture when the level changes, and marks the
 * neighbouring tiles while a dog is being carried. init() has to run before render(), which
 * returns while there is no sprite renderer. The level and the tile come from the Building on the
 * same node, read afresh on each call.
 */
#include "items/BuildingRenderer.hpp"

#include "board/BoxRenderer.hpp"
#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "items/AnimalGesture.hpp"
#include "items/Building.hpp"
#include "items/BuildingCanvasRenderer.hpp"
#include "items/TapMoveSelection.hpp"
#include "master/MasterLogic.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<BuildingRenderer>("BuildingRenderer").done();

// A sprite that can't be found gives an empty path, which the callers assign as it is, replacing
// the former picture.
std::string spritePath(const std::string& path) {
    auto sprite = SpriteFinder::getSprite(path);
    return sprite ? sprite->path : std::string();
}
}  // namespace

void BuildingRenderer::init() {
    // The offset and the 0.7 scale sit on a child, so the level-up shake can work on the parent's
    // scale and end at 1 without losing them.
    engine::SceneNode* child = node()->createChild("RENDER");
    child->localPosition = {0, 0.2f, 0};
    child->localScale = {0.7f, 0.7f, 1};
    renderer = child->addComponent<engine::SpriteRenderer>();
    renderer->sortingLayerName = "BoxObject";
    renderer->sprite = spritePath(DEFAULT_SPRITE);

    auto layout = TemplateFinder::getTemplate(CANVAS_TEMPLATE);
    // Instantiated under this node because the gauge looks for its Building on its own parent.
    engine::SceneNode* gauge = layout ? engine::instantiate(*layout, node()) : nullptr;
    canvasRenderer = gauge ? gauge->getComponentInChildren<BuildingCanvasRenderer>(true) : nullptr;
    if (!canvasRenderer) engine::log::warning("building gauge missing: {}", CANVAS_TEMPLATE);
    // Draws only if the Building already has its data; otherwise the gauge's render() returns
    // early.
    if (canvasRenderer) canvasRenderer->render();
}

void BuildingRenderer::render() {
    auto* building = node()->getComponent<Building>();
    if (!renderer || !building || !building->buildingData) return;
    if (auto master = MasterLogic::getBuilidingMasterFromData(*building->buildingData))
        renderer->sprite = spritePath(SPRITE_PATH + master->sprite_file_name);
}

void BuildingRenderer::fxLevelup() {
    engine::SceneNode* n = node();
    // The callback runs after the shake, when the node may be gone, so it asks the Ref again
    // instead of keeping the raw pointer.
    engine::Ref<engine::SceneNode> self(n);
    engine::Tween::shakeScale(n, 0.3f, 1, 10, 90, true).onComplete([self] {
        if (engine::SceneNode* s = self.get()) s->localScale = engine::Vec3::one();
    });
}

void BuildingRenderer::update() {
    // A dog picked up by tap to move or a pad's board cursor is on its way too.
    const bool carried = AnimalGesture::dragged() || TapMoveSelection::selected();
    // Acts on a change only, so the board's tiles are not walked every frame.
    if (carried != lit_) lightTiles(carried);
}

void BuildingRenderer::lightTiles(bool on) {
    lit_ = on;
    auto* building = node()->getComponent<Building>();
    MapManager* map = MapManager::i();
    if (!building || !building->buildingData || !map) return;
    auto own = MapLogic::getBoxData(building->buildingData->boxMasterId);
    if (!own) return;
    // The same rule that links a dog to the house, so what is lit is what counts.
    for (const auto& ref : map->getBoxObjectList()) {
        auto tile = MapManager::getBoxData(ref.get());
        // Closed tiles are left out, as are objects without tile data.
        if (!tile || tile->boxType == BoxType::CLOSED || !MapLogic::isNeighbor(*tile, *own)) continue;
        if (auto* r = ref->getComponent<BoxModule::BoxRenderer>()) r->light(on);
    }
}

}  // namespace Tumblepaw::BoxItemModule
