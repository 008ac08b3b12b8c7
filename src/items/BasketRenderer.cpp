/*
 * Gives a basket one child sprite, chosen by the kind in its record. The kind is read a single
 * time in init(), so the Basket component must already hold its data by then, and a later change
 * of kind does not alter the picture. getSpritePath() needs no basket and can serve other code
 * that shows a kind's icon.
 */
#include "items/BasketRenderer.hpp"

#include "items/Basket.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/SpriteFinder.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<BasketRenderer>("BasketRenderer").done();
}

std::string BasketRenderer::getSpritePath(BasketType basketType) {
    switch (basketType) {
        case BasketType::ANIMAL:
            return "Sprites/eggicon";
        case BasketType::SHOPBAG:
            return "Sprites/ShopBag02";
        case BasketType::TREASURE:
            return "Sprites/Treasure";
        case BasketType::DARTS:
            return "Sprites/gameicon";
        case BasketType::HOLD:
            return "Sprites/icon_AutoFast";
        case BasketType::QUICK_MERGE:
            return "Sprites/icon_AutoMerge";
        // No drop yields it; it borrows the tools panel's icon so a stored one is still seen.
        case BasketType::NO_ADS:
            return "Sprites/icon_NoAds";
        case BasketType::SPANW_LEVEL:
            return "Sprites/icon_SpawnLvUp";
        case BasketType::SPAWN_SPEED:
            return "Sprites/icon_SpeedUP";
        case BasketType::GIFT_RATE:
            return "Sprites/icon_DoubleGifts";
        case BasketType::DOUBLE_MODE:
            return "Sprites/icon_Earnx2";
    }
    // Reached only by a value that matches none of the cases above.
    return "";
}

void BasketRenderer::init() {
    auto* basket = node()->getComponent<Basket>();
    // Without a Basket component or a record the egg picture is used, so init() still builds a
    // complete child.
    BasketType kind = basket && basket->basketData ? basket->basketData->basketType : BasketType::ANIMAL;
    engine::SceneNode* child = node()->createChild("RENDER");
    // The darts icon is drawn bigger than the others, so it sits lower and smaller.
    bool darts = kind == BasketType::DARTS;
    child->localPosition = {0, darts ? 0.1f : 0.15f, 0};
    float scale = darts ? 0.5f : 0.7f;
    child->localScale = {scale, scale, 1};
    renderer = child->addComponent<engine::SpriteRenderer>();
    renderer->sortingLayerName = "BoxObject";
    auto sprite = SpriteFinder::getSprite(getSpritePath(kind));
    // A picture that can't be found leaves an empty path, so a null sprite is never read.
    renderer->sprite = sprite ? sprite->path : std::string();
}

}  // namespace Tumblepaw::BoxItemModule
