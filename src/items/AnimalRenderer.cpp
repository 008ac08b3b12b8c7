/*
 * Keeps an animal's look in step with its record. init builds the picture and sweat children and
 * has to run first, since the drawing code skips a sprite that does not exist yet. render then
 * reads the record for facing, picture and badge, while update only watches the level-numbers
 * option. The effects tween the parent node, and hold moves picture, sweat and badge between
 * sorting layers together.
 */
#include "items/AnimalRenderer.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "board/MapLogic.hpp"
#include "items/Animal.hpp"
#include "master/MasterLogic.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"
#include "rules/ComfortLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<AnimalRenderer>("AnimalRenderer").done();

engine::SpriteRenderer* addPicture(engine::SceneNode* parent, const char* name) {
    engine::SceneNode* child = parent->createChild(name);
    // Offset and scale sit on the child, so the effects can stretch the parent and reset it to
    // scale one without losing the picture's own 0.7.
    child->localPosition = {0, 0.15f, 0};
    child->localScale = {0.7f, 0.7f, 1};
    return child->addComponent<engine::SpriteRenderer>();
}

// The sprite's resource path, or "" (draws nothing) when the picture is missing.
std::string spritePath(const std::string& path) {
    auto sprite = SpriteFinder::getSprite(path);
    return sprite ? sprite->path : std::string();
}
}  // namespace

void AnimalRenderer::init() {
    renderer = addPicture(node(), "RENDER");
    sweatRenderer = addPicture(node(), "SWEAT");
    sweatRenderer->sortingLayerName = "UnitObject";
    sweatRenderer->node()->setActive(false);
}

void AnimalRenderer::render() {
    auto* animal = node()->getComponent<Animal>();
    if (!renderer || !animal || !animal->animalData) return;
    hold(false);
    const AnimalData& data = *animal->animalData;
    // Only a linked animal is turned; without a link it keeps its last facing. With the animal at
    // x 1 and the building at x 2, flipX becomes true, and an equal x also counts as right.
    if (data.attackBoxMasterId > 0) {
        auto own = animal->getBoxData();
        auto building = MapLogic::getBoxData(data.attackBoxMasterId);
        if (own && building)
            renderer->flipX = MapLogic::getWorldPosition(*building).x >= MapLogic::getWorldPosition(*own).x;
    }
    // A level without a row keeps the picture it has.
    if (auto master = MasterLogic::getAnimalMasterFromData(data))
        renderer->sprite = spritePath(SPRITE_PATH + master->sprite_file_name);
    // Comes last because the badge's side depends on the flipX set above.
    renderBadge();
}

void AnimalRenderer::update() {
    // Whether a badge exists stands for the option's last known state, so this acts when the two
    // differ. A changed level is not noticed here; it needs a call to render().
    if (ComfortLogic::isShowLevels() != static_cast<bool>(badge_.get())) renderBadge();
}

void AnimalRenderer::renderBadge() {
    auto* animal = node()->getComponent<Animal>();
    int level = animal && animal->animalData ? animal->animalData->level : -1;
    // A missing record gives level -1 and removes the badge just as switching the option off does.
    if (!ComfortLogic::isShowLevels() || level < 0) {
        if (engine::SceneNode* b = badge_.get()) b->destroy();
        badge_ = {};
        badgeLevel_ = -1;
        return;
    }
    // With the same level only the side can have changed, so the text is left alone. For another
    // level the existing node is reused and relabelled.
    if (badge_.get() && badgeLevel_ == level) return placeBadge();
    engine::SceneNode* badge = badge_.get();
    if (!badge) {
        auto layout = TemplateFinder::getTemplate(BADGE_TEMPLATE);
        // Above the board's objects (its canvas's sorting), so neither a neighbour nor a drag hides it.
        badge = layout ? engine::instantiate(*layout, node()) : nullptr;
        if (!badge) {
            // Asked again every frame while the option is on: said once.
            static bool told = false;
            if (!std::exchange(told, true)) engine::log::warning("can't load: {}", BADGE_TEMPLATE);
            return;
        }
    }
    if (auto* label = badge->getComponentInChildren<engine::Text>(true)) label->text = std::to_string(level);
    badge_ = engine::Ref<engine::SceneNode>(badge);
    badgeLevel_ = level;
    placeBadge();
}

void AnimalRenderer::placeBadge() {
    engine::SceneNode* badge = badge_.get();
    if (!badge) return;
    // The picture faces left; mirrored, it faces right and its back is on the left.
    const bool mirrored = renderer && renderer->flipX;
    // The usual x is 0.29 and the mirrored one -0.29; z stays as the template set it.
    badge->localPosition = {mirrored ? -BADGE_X : BADGE_X, BADGE_Y, badge->localPosition.z};
}

void AnimalRenderer::attackEffect() {
    auto* animal = node()->getComponent<Animal>();
    auto tile = animal ? animal->getBoxData() : nullptr;
    if (!tile) return;
    engine::Vec3 p = MapLogic::getWorldPosition(*tile);
    // Starting from the tile and not from the current position keeps hops from drifting when one
    // interrupts another.
    node()->setPosition({p.x, p.y, 0});
    fxKill();
    // Two yoyo loops are one rise of 0.1 and one return, 0.3 s each, so the hop takes 0.6 s and
    // ends on the tile.
    engine::Tween::moveTo(node(), {p.x, p.y + 0.1f, 0}, 0.3f).loops(2, engine::LoopType::Yoyo);
}

void AnimalRenderer::fxKill() {
    engine::Tween::kill(node());
    // A tween stopped halfway through a squash would leave the node stretched, for example at 1.2
    // by 0.8. The position is not restored, so a caller that stops a move has to place the node
    // itself.
    node()->localScale = engine::Vec3::one();
}

void AnimalRenderer::fxLevelup() {
    engine::Tween::sequence(node())
        .append(engine::Tween::scaleTo(node(), engine::Vec3(1.2f, 0.8f, 1), 0.1f))
        .append(engine::Tween::scaleTo(node(), engine::Vec3(0.8f, 1.2f, 1), 0.1f))
        .append(engine::Tween::scaleTo(node(), engine::Vec3(1, 1, 1), 0.1f));
}

void AnimalRenderer::hold(bool held) {
    if (renderer) renderer->sortingLayerName = held ? "Held" : "BoxObject";
    if (sweatRenderer) sweatRenderer->sortingLayerName = held ? "Held" : "UnitObject";
    if (engine::SceneNode* b = badge_.get())
        if (auto* canvas = b->getComponent<engine::Canvas>())
            canvas->sortingLayerName = held ? "Held" : "UnitObject";
}

void AnimalRenderer::fxSweat(float time) {
    if (!sweatRenderer) return;
    engine::SceneNode* sweat = sweatRenderer->node();
    if (time < 0) {
        sweat->setActive(false);
        return;
    }
    sweat->setActive(true);
    // The picture number is 1 or 2: time 0.2 gives step 0 and picture 1, 0.4 gives step 1 and
    // picture 2, 0.7 gives step 2 and picture 1 again.
    int picture = static_cast<int>(std::floor(time / 0.3f)) % 2 + 1;
    sweatRenderer->sprite = spritePath("Sprites/ase_" + std::to_string(picture));
}

}  // namespace Tumblepaw::BoxItemModule
