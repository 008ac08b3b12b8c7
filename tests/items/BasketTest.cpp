/*
 * Plays with baskets on a live board: it makes them through the map, taps them, lets frames pass,
 * and checks what the opening leaves on the tile, in the player's records and on screen. A tap
 * only starts a short delay, so the tests tap, advance the clock, and then look. Tool, treasure
 * and shop bag baskets settle at the opening itself, while gift and darts baskets stay on their
 * tile until the egg scene is closed or the roulette hands over its prize. The scene objects and
 * the saved records are separate lists, and the tests check both, because an item can leave one
 * and remain in the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateUtil.hpp"
#include "items/Animal.hpp"
#include "items/Basket.hpp"
#include "items/BasketRenderer.hpp"
#include "master/MasterManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/math/Random.hpp"
#include "platform/sdk/Haptics.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DialogTestFixture.hpp"
#include "ui/ResumeBonusCanvas.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Basket;
using Tumblepaw::BoxItemModule::BasketRenderer;

namespace {

// Adds to the dialog fixture a first map level with its board built, a clean haptics history and a
// listener for tool changes. Tiles are named by their box master id, the number passed to
// boxData() and stored in each record.
class BasketTest : public DialogTestFixture {
protected:
    // One entry for each "onChangeTools" notification, in order: "basket" when it names a sender
    // and "none" when the sender is null.
    std::vector<std::string> toolEvents;

    // The history is cleared here and again in TearDown, so impacts counted in one test can't come
    // from another. The vibration platform is forced on so that an opening reaches the haptics
    // history.
    void SetUp() override {
        DialogTestFixture::SetUp();
        firstMapLevel();
        map->init();
        engine::Haptics::clearHistory();
        VibrationWrapper::overridePlatform(true);
        // The observer is tied to a component in the scene, and its callback writes into this
        // fixture's toolEvents.
        engine::NotificationCenter::instance().addObserver(
            h.scene().createRoot("ToolsObserver")->addComponent<engine::Component>(), "onChangeTools",
            [this](const engine::Notification& n) { toolEvents.push_back(n.sender ? "basket" : "none"); });
    }
    // Drops the platform override by passing nullopt, then clears the history, and leaves the base
    // fixture for last, the reverse of the order in SetUp.
    void TearDown() override {
        VibrationWrapper::overridePlatform(std::nullopt);
        engine::Haptics::clearHistory();
        DialogTestFixture::TearDown();
    }
    // Taps the basket and lets its opening start.
    void tapAndWait(engine::SceneNode* basket) {
        // A basket created in the call's own argument gets one frame on the board before it is
        // tapped.
        h.step();
        tapOn(basket);
        // The opening waits a tenth of a second, so 0.15 passes it and leaves about 0.05 on the
        // clock after it.
        h.advance(0.15);
    }
    // Searches the saved records, not the scene, and gives null when the tile has no record or its
    // record is another kind of item, such as a basket still waiting to open.
    std::shared_ptr<AnimalData> animalOn(int boxMasterId) const {
        for (const auto& item : db->boxItemDataList)
            if (auto a = std::dynamic_pointer_cast<AnimalData>(item); a && a->boxMasterId == boxMasterId)
                return a;
        return nullptr;
    }
    // Also goes by the records, so a basket whose scene object is gone still counts while its
    // record remains.
    bool basketOn(int boxMasterId) const {
        for (const auto& item : db->boxItemDataList)
            if (dynamic_cast<BasketData*>(item.get()) && item->boxMasterId == boxMasterId) return true;
        return false;
    }
    // The host and the roulette a darts basket opens, with dogs in the shop for its strip.
    void rouletteReady() {
        // A failed ASSERT in here returns from this helper only; the calling test runs on.
        db->playerData->level = 8;
        h.scene().createRoot("MiniGameManager")->addComponent<MiniGameManager>();
        ASSERT_TRUE(instantiateScreen<MiniGame::RouletteManager>("Templates/ForMiniGame/Roulette"));
        h.step();
    }
    // Counts the medium impacts since SetUp and skips other kinds. The total runs on through a
    // test, so later checks expect the sum and not the latest opening alone.
    int mediumImpacts() const {
        int n = 0;
        for (int k : engine::Haptics::history()) n += k == engine::Haptics::MEDIUM_IMPACT;
        return n;
    }
};

// Creates each kind in turn and reads the sprite, layer, offset and scale from its renderer. The
// darts icon is the exception in the table: it sits lower, at 0.1, and is drawn at half size where
// the others use 0.7.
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
        // All the kinds share tile 2, so it is marked free by hand before each one. The destroy()
        // that ends a pass takes the object off the board but leaves its record.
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

// A new basket starts 0.2 above its tile and has landed 0.3 seconds later. The last check is
// exact, so the drop must finish on the tile's own position and not merely close to it.
TEST_F(BasketTest, DropsOntoItsTile) {
    engine::SceneNode* n = map->createBasket(boxData(3), BasketType::ANIMAL);
    engine::Vec3 home = boxObject(3)->position();
    EXPECT_FLOAT_EQ(n->position().y, home.y + 0.2f);
    h.advance(0.3);
    EXPECT_EQ(n->position(), home);
}

// Two gift baskets lie side by side and one is tapped, so an opening that reached every basket
// would show on the other.
TEST_F(BasketTest, OnlyTheTappedBasketOpensAMomentLaterAndOnlyOnce) {
    auto* tapped = map->createBasket(boxData(2), BasketType::ANIMAL)->getComponent<Basket>();
    auto* other = map->createBasket(boxData(3), BasketType::ANIMAL)->getComponent<Basket>();
    h.step();
    tapOn(tapped->node());
    EXPECT_FALSE(tapped->hasOpened) << "opening waits a tenth of a second";
    h.advance(0.15);
    EXPECT_TRUE(tapped->hasOpened);
    EXPECT_FALSE(other->hasOpened);
    EXPECT_EQ(mediumImpacts(), 1);

    auto* canvas = UIModule::BascketOpenCanvas::find();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->_count, 1);
    // This tap falls after the opening, when hasOpened is already set. Neither the draw count nor
    // the impact count may move.
    tapOn(tapped->node());
    h.advance(0.15);
    EXPECT_EQ(canvas->_count, 1) << "a second tap does not open it again";
    EXPECT_EQ(mediumImpacts(), 1);
}

// Covers repeated taps at three moments: inside the opening delay, while the egg scene plays, and
// on the close button.
TEST_F(BasketTest, TapsBeforeAndDuringTheOpeningGrantNothingTwice) {
    db->playerData->level = 8;
    // Worked out after the level is set, since the test compares it with what the treasure pays at
    // level 8.
    const double bonus = RewardLogic::goldForMinutes(AwayLogic::TREASURE_MINUTES);
    // A Ref turns false once its node is destroyed, which lets the test ask later whether the
    // basket is gone without touching a dead pointer.
    engine::Ref<engine::SceneNode> gift = map->createBasket(boxData(2), BasketType::ANIMAL);
    engine::Ref<engine::SceneNode> treasure = map->createBasket(boxData(3), BasketType::TREASURE);
    // Starting from zero makes the final gold the treasure's payment alone.
    db->playerData->gold = 0;
    h.step();
    for (engine::SceneNode* n : {gift.get(), treasure.get()}) {
        tapOn(n);
        h.step();
        tapOn(n);  // the second tap of a double tap, still inside the opening's delay
    }
    h.advance(0.15);
    EXPECT_DOUBLE_EQ(db->playerData->gold, bonus) << "the treasure pays once";
    // Four taps went to two baskets, and there is one impact per opening, not per tap.
    EXPECT_EQ(mediumImpacts(), 2);
    auto* canvas = UIModule::BascketOpenCanvas::find();
    EXPECT_EQ(canvas->_count, 1);

    // Taps on the gift while its egg scene plays, then its close pressed twice: one animal.
    for (int i = 0; i < 3; ++i) {
        tapOn(gift.get());
        h.advance(0.15);
    }
    // Long enough for the egg scene to reach its result frame, whose close button is pressed next.
    h.advance(1.2);
    EXPECT_EQ(canvas->_count, 1);
    engine::SceneNode* close = canvas->wrapper->find("ResultFrame/ButtonWrapper/CloseButton");
    tap(close);
    canvas->close();
    EXPECT_FALSE(gift);
    EXPECT_TRUE(animalOn(2));
    // With as many records as board objects, a second animal can't have been added to one list
    // without the other.
    EXPECT_EQ(db->boxItemDataList.size(), map->getBoxItemList().size());
    expectInvariants();
}

// Two gift baskets tapped within the opening delay: the first opens with a plain draw, the
// second stays closed and opens on its own tap afterwards.
TEST_F(BasketTest, OneGiftBasketOpensAtATime) {
    db->playerData->level = 12;
    auto* canvas = UIModule::BascketOpenCanvas::find();
    ASSERT_TRUE(canvas);
    // Each seed gets its own pair of tiles, because the animals hatched in earlier passes stay on
    // theirs.
    struct Case {
        uint64_t seed;
        int first, second;  // tiles
    } cases[] = {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {4, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        engine::Random::seed(c.seed);
        engine::Ref<engine::SceneNode> first = map->createBasket(boxData(c.first), BasketType::ANIMAL);
        engine::Ref<engine::SceneNode> second = map->createBasket(boxData(c.second), BasketType::ANIMAL);
        h.step();
        tapOn(first.get());
        h.step();
        tapOn(second.get());
        h.advance(0.15);
        EXPECT_FALSE(second->getComponent<Basket>()->hasOpened) << "ignored, still closed";
        EXPECT_EQ(canvas->_count, 1) << "one draw";
        // Kept from the moment of opening, so the hatched animal can be compared with the first
        // draw and a later change of choice would show.
        auto drawn = canvas->animalMaster;
        ASSERT_TRUE(drawn);
        h.advance(1.2);
        EXPECT_EQ(canvas->_count, 1) << "no upgrade without a video";
        tap(canvas->wrapper->find("ResultFrame/ButtonWrapper/CloseButton"));
        EXPECT_FALSE(first) << "not stuck";
        ASSERT_TRUE(animalOn(c.first));
        EXPECT_EQ(animalOn(c.first)->level, drawn->level);
        ASSERT_TRUE(second);
        EXPECT_TRUE(basketOn(c.second));

        // The draw count reads 1 here and not 2, so it starts over between openings.
        tapAndWait(second.get());
        EXPECT_EQ(canvas->_count, 1);
        h.advance(1.2);
        tap(canvas->wrapper->find("ResultFrame/ButtonWrapper/CloseButton"));
        EXPECT_FALSE(second);
        EXPECT_TRUE(animalOn(c.second));
        expectInvariants();
    }
}

// Follows one gift from tap to animal. The basket's record holds the tile for as long as the egg
// scene is up; closing the scene replaces it with an animal of the drawn level and turns the
// tile's type to ANIMAL.
TEST_F(BasketTest, AGiftBasketHatchesTheEggSceneAnimalOntoItsTile) {
    db->playerData->level = 12;
    engine::Ref<engine::SceneNode> basket = map->createBasket(boxData(4), BasketType::ANIMAL);
    tapAndWait(basket.get());
    auto* canvas = UIModule::BascketOpenCanvas::find();
    ASSERT_TRUE(shown(canvas->wrapper.get()));
    EXPECT_TRUE(basketOn(4)) << "the basket waits for the egg scene";
    h.advance(1.2);
    auto chosen = canvas->animalMaster;
    ASSERT_TRUE(chosen);
    tap(canvas->wrapper->find("ResultFrame/ButtonWrapper/CloseButton"));

    EXPECT_FALSE(basket);
    EXPECT_FALSE(basketOn(4));
    auto animal = animalOn(4);
    ASSERT_TRUE(animal);
    EXPECT_EQ(animal->level, chosen->level);
    EXPECT_EQ(boxData(4)->boxType, BoxType::ANIMAL);
    expectInvariants();
}

// The level comes from the master row given at creation, not from a draw. Unlike a gift there is
// no scene to close: the animal is on the tile as soon as the bag has opened.
TEST_F(BasketTest, AShopBagAlwaysYieldsItsOwnLevel) {
    struct Case {
        int tile, level;
    } cases[] = {{5, 1}, {6, 7}, {7, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::shared_ptr<const AnimalMaster> row;
        for (const auto& m : MasterManager::animalMasterList)
            if (m->level == c.level) row = m;
        ASSERT_TRUE(row);
        tapAndWait(map->createBasketForShopBag(boxData(c.tile), row));
        ASSERT_TRUE(animalOn(c.tile));
        EXPECT_EQ(animalOn(c.tile)->level, c.level) << "whatever the player's level";
        EXPECT_EQ(boxData(c.tile)->boxType, BoxType::ANIMAL);
        EXPECT_FALSE(basketOn(c.tile));
    }
    expectInvariants();
}

TEST_F(BasketTest, ATreasurePaysItsBonusDoubledInDoubleModeAndFreesTheTile) {
    db->playerData->level = 8;
    const double bonus = RewardLogic::goldForMinutes(AwayLogic::TREASURE_MINUTES);
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        // Starting from 10 and not 0 shows that the bonus is added to the gold already there.
        db->playerData->gold = 10;
        // Ten seconds ago is inside double mode, while 1e6 seconds, more than eleven days, is long
        // past it.
        db->userOptionData->lastDoubleDate = engine::Clock::now().addSeconds(doubled ? -10 : -1e6);
        tapAndWait(map->createBasket(boxData(6), BasketType::TREASURE));
        const double earn = doubled ? 2 * bonus : bonus;
        EXPECT_DOUBLE_EQ(db->playerData->gold, 10 + earn);
        auto* screen = dialogs->treasureBonusCanvas->getComponent<UIModule::ResumeBonusCanvas>();
        EXPECT_TRUE(shown(screen->node()));
        EXPECT_EQ(screen->goldLabel->text, GoldLogic::getGoldStr(earn));
        EXPECT_EQ(boxData(6)->boxType, BoxType::BLANK);
        EXPECT_FALSE(basketOn(6));
        // Hidden again so that the next pass can't find the screen still up from this one.
        screen->hide();
    }
    expectInvariants();
}

TEST_F(BasketTest, AToolBasketStartsItsWindowNow) {
    using O = UserOptionData;
    // Pointers to members let one loop check all the tools: the date each one sets and, for the
    // three spawn and gift tools, the counter it raises. A null counter means that the kind has a
    // window only.
    struct Case {
        BasketType kind;
        engine::DateTime O::*date;
        int32_t O::*counter;
    } cases[] = {
        {BasketType::HOLD, &O::holdButtonFreeDate, nullptr},
        {BasketType::QUICK_MERGE, &O::quickMergeFreeDate, nullptr},
        {BasketType::NO_ADS, &O::noAdsFreeDate, nullptr},
        {BasketType::SPANW_LEVEL, &O::spawnLevelFreeDate, &O::spawnLevelFree},
        {BasketType::SPAWN_SPEED, &O::spawnSpeedFreeDate, &O::spawnSpeedFree},
        {BasketType::GIFT_RATE, &O::giftRateFreeDate, &O::giftRateFree},
        {BasketType::DOUBLE_MODE, &O::lastDoubleDate, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A full copy of the options, put back at the end of the pass, so no tool's window or
        // count carries over into the next case.
        const O before = *db->userOptionData;
        toolEvents.clear();
        tapAndWait(map->createBasket(boxData(2), c.kind));
        const O& after = *db->userOptionData;
        // Since the basket opens about 0.1 seconds into the 0.15 wait, roughly 0.05 should have
        // passed. A window counted from the tap would read 0.15 and miss the limit below.
        const double since = Quillon::DateUtil::getPassedTime(after.*c.date);
        EXPECT_GE(since, 0);
        EXPECT_LT(since, 0.1) << "the window starts at the opening";
        // Checks the three counters for every kind, so a tool that raised another tool's counter
        // would fail. With a null counter none of them may change.
        for (auto counter : {&O::spawnLevelFree, &O::spawnSpeedFree, &O::giftRateFree})
            EXPECT_EQ(after.*counter, before.*counter + (counter == c.counter ? 1 : 0));
        EXPECT_EQ(boxData(2)->boxType, BoxType::BLANK);
        EXPECT_FALSE(basketOn(2));
        // Exactly one notification, and with a sender; a second one or a null sender would make
        // the lists differ.
        EXPECT_EQ(toolEvents, std::vector<std::string>{"basket"});
        *db->userOptionData = before;
    }
    expectInvariants();
}

// The count adds up but the time does not. Without a restart the date would still be that of the
// first opening, some thirty seconds back.
TEST_F(BasketTest, TwoSpawnLevelBasketsAddUpAndRestartTheWindow) {
    tapAndWait(map->createBasket(boxData(2), BasketType::SPANW_LEVEL));
    h.advance(30);
    tapAndWait(map->createBasket(boxData(3), BasketType::SPANW_LEVEL));
    EXPECT_EQ(db->userOptionData->spawnLevelFree, 2);
    EXPECT_LT(Quillon::DateUtil::getPassedTime(db->userOptionData->spawnLevelFreeDate), 0.1)
        << "the window runs from the second opening";
}

TEST_F(BasketTest, OpeningShakesThePhoneOnlyWhenThePlayerAllowsIt) {
    db->userConfigData->vibration = false;
    tapAndWait(map->createBasket(boxData(2), BasketType::HOLD));
    EXPECT_EQ(mediumImpacts(), 0);
    // The history isn't cleared in between, so a total of one afterwards belongs to the second
    // opening alone.
    db->userConfigData->vibration = true;
    tapAndWait(map->createBasket(boxData(3), BasketType::HOLD));
    EXPECT_EQ(mediumImpacts(), 1);
}

// Opening a darts basket leaves its record in place until a prize arrives. The prize is handed
// over directly here, without playing the roulette round.
TEST_F(BasketTest, ADartsBasketWaitsForTheRouletteAndBecomesAShopBag) {
    rouletteReady();
    auto* darts = map->createBasket(boxData(2), BasketType::DARTS)->getComponent<Basket>();
    tapAndWait(darts->node());
    EXPECT_TRUE(darts->hasOpened);
    EXPECT_TRUE(basketOn(2)) << "it stays while the roulette runs";
    std::shared_ptr<const AnimalMaster> prize;
    for (const auto& m : MasterManager::animalMasterList)
        if (m->level == 6) prize = m;
    darts->onRouletteResult(prize);
    h.step();
    // A single record means that the shop bag took the place of the darts basket. It keeps the
    // tile and takes the prize's level, 6, to be opened by a tap of its own.
    ASSERT_EQ(db->boxItemDataList.size(), 1u);
    auto bag = std::dynamic_pointer_cast<BasketData>(db->boxItemDataList[0]);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->basketType, BasketType::SHOPBAG);
    EXPECT_EQ(bag->level, 6);
    EXPECT_EQ(bag->boxMasterId, 2);
    expectInvariants();
}

// The second basket's tap is dropped, not queued: it stays closed after the roulette ends and
// needs a new tap to open.
TEST_F(BasketTest, ADartsBasketTappedDuringAnotherRouletteStaysClosed) {
    rouletteReady();
    auto* first = map->createBasket(boxData(2), BasketType::DARTS)->getComponent<Basket>();
    auto* second = map->createBasket(boxData(3), BasketType::DARTS)->getComponent<Basket>();
    h.step();
    tapOn(first->node());
    h.step();
    tapOn(second->node());
    h.advance(0.15);
    EXPECT_TRUE(first->hasOpened);
    EXPECT_FALSE(second->hasOpened) << "it waits for the roulette to be free";
    auto* roulette = MiniGame::RouletteManager::i();
    roulette->onClickButton(roulette->node()->find("Canvas/StopButton"));
    h.advance(8);  // speeds up, slows down and lands
    ASSERT_TRUE(roulette->hasFinished);
    roulette->close();  // hands the first basket its prize
    h.step();
    std::shared_ptr<BasketData> bag;
    // Two baskets have records now, so the bag is looked up by its tile and not by its place in
    // the list.
    for (const auto& item : db->boxItemDataList)
        if (item->boxMasterId == 2) bag = std::dynamic_pointer_cast<BasketData>(item);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->basketType, BasketType::SHOPBAG) << "the first became a shop bag";
    tapAndWait(second->node());
    EXPECT_TRUE(second->hasOpened) << "and the second opens now";
    EXPECT_TRUE(roulette->isRunning());
}

// The board's list empties at once, but the node itself is checked only after a frame has passed.
// Code that wants the item forgotten as well must remove its record separately.
TEST_F(BasketTest, DestroyTakesTheObjectOffTheBoardButKeepsTheRecord) {
    engine::Ref<engine::SceneNode> n = map->createBasket(boxData(2), BasketType::ANIMAL);
    n->getComponent<Basket>()->destroy();
    EXPECT_TRUE(map->getBoxItemList().empty());
    h.step();
    EXPECT_FALSE(n);
    EXPECT_EQ(db->boxItemDataList.size(), 1u);
}

}  // namespace
