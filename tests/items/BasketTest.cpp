#include <gtest/gtest.h>

#include "board/BoardTestFixture.hpp"
#include "items/Basket.hpp"
#include "items/BasketRenderer.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Basket;
using Tumblepaw::BoxItemModule::BasketRenderer;

namespace {

class BasketTest : public BoardTestFixture {
protected:
    void SetUp() override {
        BoardTestFixture::SetUp();
        firstMapLevel();
        map->init();
    }
};

TEST_F(BasketTest, PictureForEachKind) {
    struct Case {
        BasketType kind;
        const char* sprite;
        float y, scale;
    };
    const Case cases[] = {
        {BasketType::ANIMAL, "Sprites/eggicon", 0.15f, 0.7f},
        {BasketType::SHOPBAG, "Sprites/ShopBag02", 0.15f, 0.7f},
        {BasketType::TREASURE, "Sprites/Treasure", 0.15f, 0.7f},
        {BasketType::DARTS, "Sprites/gameicon", 0.1f, 0.5f},
        {BasketType::HOLD, "Sprites/icon_AutoFast", 0.15f, 0.7f},
        {BasketType::QUICK_MERGE, "Sprites/icon_AutoMerge", 0.15f, 0.7f},
        {BasketType::NO_ADS, "Sprites/icon_NoAds", 0.15f, 0.7f},
        {BasketType::SPANW_LEVEL, "Sprites/icon_SpawnLvUp", 0.15f, 0.7f},
        {BasketType::SPAWN_SPEED, "Sprites/icon_SpeedUP", 0.15f, 0.7f},
        {BasketType::GIFT_RATE, "Sprites/icon_DoubleGifts", 0.15f, 0.7f},
        {BasketType::DOUBLE_MODE, "Sprites/icon_Earnx2", 0.15f, 0.7f},
    };
    for (const Case& c : cases) {
        boxData(2)->boxType = BoxType::BLANK;
        engine::SceneNode* n = map->createBasket(boxData(2), c.kind);
        auto* r = n->getComponent<BasketRenderer>();
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(r->renderer->sprite, c.sprite) << kind;
        EXPECT_EQ(r->renderer->sortingLayerName, "BoxObject") << kind;
        EXPECT_EQ(r->renderer->node()->name, "RENDER");
        EXPECT_EQ(r->renderer->node()->localPosition, engine::Vec3(0, c.y, 0)) << kind;
        EXPECT_EQ(r->renderer->node()->localScale, engine::Vec3(c.scale, c.scale, 1)) << kind;
        n->getComponent<Basket>()->destroy();
    }
}

TEST_F(BasketTest, DropsOntoItsTile) {
    engine::SceneNode* n = map->createBasket(boxData(3), BasketType::ANIMAL);
    engine::Vec3 home = boxObject(3)->position();
    EXPECT_FLOAT_EQ(n->position().y, home.y + 0.2f);
    h.advance(0.3);
    EXPECT_EQ(n->position(), home);
}

TEST_F(BasketTest, OnlyTheTappedBasketOpensAMomentLater) {
    auto* tapped = map->createBasket(boxData(2), BasketType::TREASURE)->getComponent<Basket>();
    auto* other = map->createBasket(boxData(3), BasketType::TREASURE)->getComponent<Basket>();
    h.step();
    tapOn(tapped->node());
    EXPECT_FALSE(tapped->hasOpened) << "opening waits a tenth of a second";
    h.advance(0.15);
    EXPECT_TRUE(tapped->hasOpened);
    EXPECT_FALSE(other->hasOpened);
}

TEST_F(BasketTest, DestroyTakesTheObjectOffTheBoardButKeepsTheRecord) {
    engine::Ref<engine::SceneNode> n = map->createBasket(boxData(2), BasketType::ANIMAL);
    n->getComponent<Basket>()->destroy();
    EXPECT_TRUE(map->getBoxItemList().empty());
    h.step();
    EXPECT_FALSE(n);
    EXPECT_EQ(db->boxItemDataList.size(), 1u);
}

}  // namespace
