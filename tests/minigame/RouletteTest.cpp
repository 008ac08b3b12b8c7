/*
 * Tests the roulette that awards a shop dog, on a screen built from its own template, and finally
 * checks how the full game scene holds it. A round runs in a fixed order: showGame builds the
 * strip and starts it, Stop wakes at full speed, the strip comes to rest on a cell, and closing
 * the result hands that cell's dog to the caller. The player's level decides which dogs the shop
 * sells, so tests set it before starting a round. Results collect in a list, which shows both what
 * was handed over and how often.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigame/RouletteManager.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/math/Random.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/AnimalLogic.hpp"
#include "ui/DialogTestFixture.hpp"

using namespace Tumblepaw;
using MiniGame::RouletteManager;

namespace {

class RouletteTest : public DialogTestFixture {
protected:
    RouletteManager* roulette = nullptr;
    // Filled by the callback from play(), one entry per result handed over; it is not emptied
    // between rounds of the same test.
    std::vector<RouletteManager::Result> results;

    void SetUp() override {
        DialogTestFixture::SetUp();
        db->playerData->level = 12;  // the shop sells levels 2 to 8
        roulette = instantiateScreen<RouletteManager>("Templates/ForMiniGame/Roulette");
        ASSERT_NE(roulette, nullptr);
        h.step();
    }
    void play() {
        // The callback captures the fixture, which outlives the round because the roulette is used
        // only within the test.
        roulette->showGame([this](const RouletteManager::Result& r) { results.push_back(r); });
    }
    engine::SceneNode* part(const std::string& path) { return roulette->node()->find(path); }
    engine::SceneNode* frame() { return part("ResultCanvas/Wrapper/ResultFrame"); }
    engine::Button* button(const std::string& path) { return part(path)->getComponent<engine::Button>(); }
    engine::Button* stopButton() { return button("Canvas/StopButton"); }
    engine::Button* upgradeButton() {
        return button("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/UpgradeButton");
    }
    std::string nameLabel() {
        return frame()->find("AnimalWrapper/NameLabel")->getComponent<engine::Text>()->text;
    }
    // Every cell shows the shop's lowest dog, so the prize is known in advance.
    void fillStrip(const std::shared_ptr<const AnimalMaster>& animal) {
        // Call it after play(), as every new game rebuilds the strip and would put its own dogs
        // back.
        for (auto& item : roulette->itemList) item.animalMaster = animal;
    }
    // Accelerates to full speed, presses Stop and waits for the strip to rest.
    void spinToResult() {
        // Both waits have a frame limit, so a strip that never speeds up or never rests fails the
        // assertion after it instead of hanging the test.
        for (int i = 0; i < 600 && !stopButton()->interactable; ++i) h.step();
        ASSERT_TRUE(stopButton()->interactable);
        tap(stopButton()->node());
        for (int i = 0; i < 1200 && !roulette->hasFinished; ++i) h.step();
        ASSERT_TRUE(roulette->hasFinished);
        ASSERT_TRUE(roulette->hit);
    }
};

TEST_F(RouletteTest, StopAtFullSpeedAlwaysRestsACellUnderThePointer) {
    // Several fixed seeds give different but repeatable spins, and the trace names the one that
    // failed.
    for (uint64_t seed : {1u, 2u, 3u, 17u, 99u, 2026u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        play();
        EXPECT_FALSE(stopButton()->interactable) << "Stop waits for full speed";
        EXPECT_FALSE(shown(part("ResultCanvas/Wrapper")));
        spinToResult();
        EXPECT_GE(roulette->r, 0.9f);
        EXPECT_LE(roulette->r, 0.95f);
        engine::SceneNode* cell = roulette->hit->sceneNode.get();
        ASSERT_NE(cell, nullptr);
        // The pointer stands at x = 0 and cells are 200 apart, so resting within 5 of it leaves no
        // doubt about which dog was won.
        EXPECT_GT(cell->localPosition.x, -5);
        EXPECT_LT(cell->localPosition.x, 5);
        EXPECT_EQ(roulette->speed, 0);
        const float rest = cell->localPosition.x;
        h.step(10);
        EXPECT_NEAR(cell->localPosition.x, rest, 0.01f) << "the strip rests";
        EXPECT_TRUE(shown(frame()));
        const AnimalMaster& won = *roulette->hit->animalMaster;
        EXPECT_EQ(nameLabel(), fmt::format("LEVEL {:02d}", won.level));
        EXPECT_EQ(frame()->find("AnimalWrapper/AnimalImage")->getComponent<engine::Image>()->sprite,
                  "Sprites/Animals/" + won.sprite_file_name);
        tap(part("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/CloseButton"));
        EXPECT_FALSE(shown(part("Canvas")));
        EXPECT_FALSE(shown(part("ResultCanvas")));
        ASSERT_FALSE(results.empty());
        // The caller receives the same dog object that the result panel showed.
        EXPECT_EQ(results.back().animalMaster, roulette->hit->animalMaster);
    }
    EXPECT_EQ(results.size(), 6u) << "one result per spin";
}

TEST_F(RouletteTest, TheStripStartsWithTheBestShopDogAndWrapsAround) {
    play();
    const auto list = AnimalLogic::getShopAnimalMasterList();
    ASSERT_EQ(roulette->itemList.size(), 20u);
    // The shop list runs from lowest to highest, so its last entry is the best dog.
    EXPECT_EQ(roulette->itemList[0].animalMaster, list.back());
    // Twenty cells spaced 200 apart run from -1000 to 2800, which makes a loop 4000 long.
    for (size_t i = 0; i < roulette->itemList.size(); ++i)
        EXPECT_FLOAT_EQ(roulette->itemList[i].sceneNode->localPosition.x, -1000 + 200.0f * float(i));
    EXPECT_FALSE(shown(roulette->stage->child(0))) << "the template stays hidden";

    // At full speed for a while the first cell passes the left end and comes back at the right.
    engine::SceneNode* first = roulette->itemList[0].sceneNode.get();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 240; ++i) {
        h.step();
        lowest = std::min(lowest, first->localPosition.x);
        highest = std::max(highest, first->localPosition.x);
    }
    EXPECT_GE(lowest, -1000);
    EXPECT_GT(highest, 2500) << "wrapped to the right end";
    for (size_t i = 1; i < roulette->itemList.size(); ++i) {
        float gap = roulette->itemList[i].sceneNode->localPosition.x - first->localPosition.x;
        // Distances are taken around the loop. With the first cell at 2800 and the second wrapped
        // to -1000, the gap is -3800; adding 4000 gives 200, the same as before the wrap.
        gap = std::fmod(gap + 4000, 4000.0f);
        EXPECT_NEAR(gap, 200.0f * float(i), 0.5f) << "the spacing holds through the wrap";
    }
    // A second game rebuilds the strip rather than adding to it.
    play();
    EXPECT_EQ(roulette->itemList.size(), 20u);
    h.step();
    // Twenty cells and the hidden template. The count is taken a frame after the rebuild, so the
    // old strip's cells must be gone by then.
    EXPECT_EQ(roulette->stage->childCount(), 21u);
}

TEST_F(RouletteTest, UpgradeNeedsTwoHigherShopDogs) {
    struct Case {
        int playerLevel;  // the shop sells 2 .. playerLevel - 4
        bool upgradable;
    } cases[] = {{7, false}, {8, true}};
    // The strip is filled with the level 2 dog. At player level 7 the shop sells 2 and 3, leaving
    // just one higher dog; at level 8 it sells 2 to 4, and the two above are enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        db->playerData->level = c.playerLevel;
        play();
        fillStrip(AnimalLogic::getShopAnimalMasterList().front());
        spinToResult();
        EXPECT_EQ(nameLabel(), "LEVEL 02");
        EXPECT_EQ(upgradeButton()->interactable, c.upgradable);
        roulette->close();
    }
}

TEST_F(RouletteTest, TwoUpgradesHandTheSecondDogToTheCaller) {
    // At level 40 the shop sells levels 2 to 36, so after the first upgrade there are still enough
    // higher dogs for a second.
    db->playerData->level = 40;  // plenty of levels above
    play();
    fillStrip(AnimalLogic::getShopAnimalMasterList().front());
    spinToResult();
    videoEnds(engine::RewardOutcome::Watched);
    std::vector<int> levels{roulette->hit->animalMaster->level};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(upgradeButton()->interactable);
        tap(upgradeButton()->node());
        h.advance(0.15);
        levels.push_back(roulette->hit->animalMaster->level);
        // Which higher dog comes up isn't fixed, so each level is only compared with the one
        // before it.
        EXPECT_GT(levels.back(), levels[levels.size() - 2]);
        EXPECT_EQ(nameLabel(), fmt::format("LEVEL {:02d}", levels.back()));
    }
    EXPECT_EQ(db->userConfigData->rewardCount, 2);
    EXPECT_TRUE(results.empty()) << "nothing handed over before close";
    tap(part("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/CloseButton"));
    ASSERT_EQ(results.size(), 1u);
    // Only the last dog is handed over; the two it replaced leave no result of their own.
    EXPECT_EQ(results[0].animalMaster->level, levels.back());
}

TEST_F(RouletteTest, WithoutAWatchedVideoTheWonDogStays) {
    struct Case {
        engine::RewardOutcome outcome;
        bool errorShown;
    } cases[] = {{engine::RewardOutcome::NotLoaded, true}, {engine::RewardOutcome::ClosedEarly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Hides a dialog left from the earlier case. Without this, the error of the first case
        // would still be showing when the second expects none.
        if (dialogs->dialogCanvas) dialogs->dialogCanvas->child(0)->setActive(false);
        play();
        fillStrip(AnimalLogic::getShopAnimalMasterList().front());
        spinToResult();
        auto won = roulette->hit->animalMaster;
        videoEnds(c.outcome);
        tap(upgradeButton()->node());
        h.advance(0.15);
        // Compares the dog itself, not just its level, so even a swap for an equal one would be
        // noticed.
        EXPECT_EQ(roulette->hit->animalMaster, won);
        EXPECT_EQ(db->userConfigData->rewardCount, 0);
        EXPECT_EQ(dialogs->dialogCanvas && shown(dialogs->dialogCanvas->child(0)), c.errorShown);
        roulette->close();
    }
}

TEST_F(RouletteTest, AnEmptyShopShowsNothing) {
    // The shop sells levels 2 to playerLevel - 4. Level 5 gives 2 to 1, which is empty, while
    // level 6 gives 2 to 2, a single dog, and that is enough to play.
    db->playerData->level = 5;
    EXPECT_FALSE(roulette->canPlay());
    play();
    h.step(5);
    EXPECT_FALSE(shown(part("Canvas")));
    EXPECT_FALSE(shown(part("ResultCanvas")));
    // A round that can't start counts as finished, so code waiting for its end doesn't wait
    // forever. The caller gets no result, though.
    EXPECT_TRUE(roulette->hasFinished);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(logged("shop sells nothing"), 1);
    db->playerData->level = 6;
    EXPECT_TRUE(roulette->canPlay());
}

TEST(RouletteSceneTest, TheGameSceneHoldsBothRoulettesHidden) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    ASSERT_NE(RouletteManager::i(), nullptr);
    // Checks the canvases' own flags, so they have to be switched off themselves and not just sit
    // under a hidden parent.
    EXPECT_FALSE(RouletteManager::i()->node()->find("Canvas")->activeSelf());
    EXPECT_FALSE(RouletteManager::i()->node()->find("ResultCanvas")->activeSelf());
    EXPECT_NE(h.find("RouletteManager"), nullptr);
    EXPECT_NE(h.find("GoldRouletteManager"), nullptr);
}

}  // namespace
