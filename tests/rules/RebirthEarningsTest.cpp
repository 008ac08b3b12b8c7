/*
 * Starts the whole game headlessly, gives level 1 a rebirth record and follows the resulting
 * income through each place that pays or shows it. The board rate is measured before and after the
 * record is added, and the later checks reuse that plain rate times the factor. Play time, the
 * label at the top, the dex text and the pay for time away run in sequence on one live game, so
 * each gold check takes its own starting balance first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/DatabaseManager.hpp"
#include "game/GameManager.hpp"
#include "master/MasterLogic.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;

namespace {
// Counts board items that are animals of exactly this level; the cast gives null for baskets and
// buildings, which are skipped.
int countLevel(int level) {
    int n = 0;
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        if (auto* a = dynamic_cast<const AnimalData*>(item.get()); a && a->level == level) ++n;
    return n;
}
}  // namespace

// A reborn level's dogs earn its factor: what they pay while playing, the HUD's income, the time
// away and the dex card all say the same.
TEST(RebirthEarningsTest, TheRebirthFactorMultipliesWhatTheDogsEarnEverywhere) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    h.advance(5);
    auto* db = DatabaseManager::i();
    AnimalLogic::getPlayerAnimalData(1)->mergeCount = 1;
    const int dogs = countLevel(1);
    ASSERT_GT(dogs, 0);
    // One further item is on the board besides the dogs; the exact rate check below holds only if
    // it earns nothing.
    ASSERT_EQ(db->boxItemDataList.size() - static_cast<size_t>(dogs), 1u)
        << "the tutorial's board: level-1 dogs";
    auto one = MasterLogic::getAnimalMaster(1);
    const double plain = dogs * GoldLogic::makeGold(*one);
    EXPECT_DOUBLE_EQ(GoldLogic::getEarnGoldSeconds(), plain);

    db->userAnimalDataList.push_back(
        std::make_shared<PermanentUserAnimalData>(PermanentUserAnimalData{1, 2}));
    const double factor = 2.0;  // two rebirths, half each
    EXPECT_DOUBLE_EQ(GoldLogic::getEarnGoldSeconds(), plain * factor);

    const double gold = db->playerData->gold;
    h.advance(60);
    // The tolerance is three seconds of reborn income, because payment in steps need not line up
    // with the sixty seconds measured.
    EXPECT_NEAR(db->playerData->gold - gold, 60 * plain * factor, 3 * plain * factor);

    h.step();
    auto* earn = h.find("UIManager/Wrapper/Top/EarnBack/EarnLabel")->getComponent<engine::Text>();
    EXPECT_EQ(earn->text, "+" + GoldLogic::getGoldStr(plain * factor) + "/s");
    EXPECT_EQ(DexCanvas::earnText(*one),
              GoldLogic::getGoldStr(GoldLogic::makeGold(*one) * factor) + " (200%)");

    // Read again because the balance has moved since the minute of play; only what the return
    // itself pays may count.
    const double before = db->playerData->gold;
    GameModule::GameManager::i()->resume(3600);
    EXPECT_DOUBLE_EQ(db->playerData->gold - before, AwayLogic::gold(3600, plain * factor));
}
