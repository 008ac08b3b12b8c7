#include "board/BoxRenderer.hpp"

#include <string>

#include "board/Box.hpp"
#include "board/BoxFillerRenderer.hpp"
#include "board/BoxOptionRenderer.hpp"
#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"

namespace Tumblepaw::BoxModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<BoxRenderer>("BoxRenderer").done();

std::string spritePath(const char* path) {
    auto sprite = SpriteFinder::getSprite(path);
    return sprite ? sprite->path : std::string();
}

template <class T>
T* instantiateWith(const char* path, engine::SceneNode* parent) {
    auto layout = TemplateFinder::getTemplate(path);
    engine::SceneNode* root = layout ? engine::instantiate(*layout, parent) : nullptr;
    T* found = root ? root->getComponent<T>() : nullptr;
    if (!found) engine::log::warning("tile template missing: {}", path);
    return found;
}
}  // namespace

void BoxRenderer::init() {
    auto* box = node()->getComponent<Box>();
    // Rows higher on the screen draw behind the rows below them.
    int order = box && box->boxData ? -box->boxData->y : 0;

    engine::SceneNode* ground = node()->createChild("GROUND");
    ground->localPosition = {0, -0.1f, 0};
    groundRenderer = ground->addComponent<engine::SpriteRenderer>();
    groundRenderer->sortingOrder = order;
    engine::SceneNode* settable = node()->createChild("SETTABLE");
    settable->localPosition = ground->localPosition;
    settableRenderer = settable->addComponent<engine::SpriteRenderer>();
    // Over the seam patches and the grass of the row below, which overlap a tile's edges, so
    // the whole frame shows. Dogs and baskets draw on a later layer anyway.
    settableRenderer->sortingOrder = order + 3;
    settable->setActive(false);
    node()->createChild("COVER")->addComponent<engine::SpriteRenderer>()->sortingOrder = order + 2;

    fillerRenderer = instantiateWith<BoxFillerRenderer>(FILLER_TEMPLATE, node());
    if (fillerRenderer) fillerRenderer->sortingOrder = order + 1;
    optionRenderer = instantiateWith<BoxOptionRenderer>(OPTION_TEMPLATE, node());
    if (optionRenderer) optionRenderer->sortingOrder = order;
}

void BoxRenderer::render() {
    auto* box = node()->getComponent<Box>();
    if (!groundRenderer || !box || !box->boxData) return;
    if (box->boxData->boxType == BoxType::CLOSED) return renderClosed();

    engine::Tween::kill(groundRenderer->node());
    groundRenderer->sprite = spritePath(OPEN_SPRITE);
    groundRenderer->color = engine::Color::white();
    // Taps on an open tile belong to what stands on it.
    if (auto* collider = node()->getComponent<engine::BoxCollider2D>()) collider->destroy();
    // The island's edge pieces and surf follow the open tiles; they are refreshed with the ground.
    if (fillerRenderer) fillerRenderer->render();
    if (optionRenderer) optionRenderer->renderWave();
}

void BoxRenderer::light(bool on) {
    engine::SpriteRenderer* r = settableRenderer.get();
    if (!r || lit() == on) return;
    if (on && r->sprite.empty()) r->sprite = spritePath(NEAR_HOUSE_SPRITE);
    r->node()->setActive(on);
}

bool BoxRenderer::lit() const {
    engine::SpriteRenderer* r = settableRenderer.get();
    return r && r->node()->activeSelf();
}

void BoxRenderer::renderClosed() {
    if (fillerRenderer) fillerRenderer->hide();
    DatabaseManager* db = DatabaseManager::i();
    int point = db && db->mapData ? db->mapData->point : 0;
    if (point <= 0) {
        // Invisible, so it takes no press either: a drag that starts here pans the island.
        engine::Tween::kill(groundRenderer->node());
        groundRenderer->sprite.clear();
        if (auto* collider = node()->getComponent<engine::BoxCollider2D>()) collider->destroy();
        return;
    }
    if (!node()->getComponent<engine::BoxCollider2D>())
        node()->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    groundRenderer->sprite = spritePath(CLOSED_SPRITE);
    groundRenderer->color = engine::Color::white();
    // One blink at a time: the tile is rendered again after every opening.
    engine::Tween::kill(groundRenderer->node());
    engine::Tween::fadeTo(*groundRenderer, groundRenderer->node(), 0.5f, 1.0f)
        .loops(-1, engine::LoopType::Yoyo);
}

}  // namespace Tumblepaw::BoxModule
