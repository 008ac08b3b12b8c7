#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/EffectManager.hpp"
#include "items/MergeFixture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/GoldRenderer.hpp"

using namespace Tumblepaw;
using UIModule::GoldRenderer;

namespace {
class GoldPillTest : public MergeFixture {
protected:
    engine::Text* label = nullptr;
    GoldRenderer* pill = nullptr;
    engine::Image* glint = nullptr;

    void bootWith(const Board& b) {
        boot(b);
        engine::SceneNode* n = h->find("UIManager/Wrapper/Top/GoldBack/GoldLabel");
        ASSERT_NE(n, nullptr);
        label = n->getComponent<engine::Text>();
        pill = n->getComponent<GoldRenderer>();
        engine::SceneNode* g = h->find("UIManager/Wrapper/Top/GoldBack/Coin/Glint");
        ASSERT_TRUE(label && pill && g);
        glint = g->getComponent<engine::Image>();
        ASSERT_NE(glint, nullptr);
    }
};
}  // namespace

// Four dogs play every three seconds, gold trickles in besides, and no number floats over them:
// the pill shows the real gold as it stood at most a second ago, written the one way, and
// changes at most once a second, each time with a glint on its coin.
TEST_F(GoldPillTest, SteadyIncomeGathersIntoThePillOnceASecond) {
    Board b;
    b.animals = {{2, 3}, {3, 4}, {4, 5}, {5, 6}};
    bootWith(b);
    const float dt = 1.0f / 60;
    std::vector<double> gold;  // the real gold at the end of every frame
    int changes = 0, glinted = 0, sinceChange = 1000;
    std::string before = label->text;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        if (frame % 10 == 0) db->playerData->gold += 3;
        h->step(1, dt);
        gold.push_back(db->playerData->gold);
        ASSERT_TRUE(BoxItemModule::EffectManager::i()->pops().empty()) << "frame " << frame;
        EXPECT_EQ(label->text, GoldLogic::getGoldStr(pill->shownGold())) << "frame " << frame;
        EXPECT_LE(pill->shownGold(), gold.back());
        size_t lag = static_cast<size_t>(GoldRenderer::TICK / dt) + 2;
        if (gold.size() > lag) {
            EXPECT_GE(pill->shownGold(), gold[gold.size() - 1 - lag]) << "frame " << frame;
        }
        ++sinceChange;
        if (label->text != before) {
            ++changes;
            if (changes > 1) {
                EXPECT_GE(sinceChange, static_cast<int>(GoldRenderer::TICK / dt) - 1);
            }
            sinceChange = 0;
            if (glint->color.a > 0) ++glinted;
            before = label->text;
        }
    }
    EXPECT_GE(changes, 6);  // what came in showed within the second
    EXPECT_EQ(glinted, changes);
    h->advance(0.5);
    EXPECT_FLOAT_EQ(glint->color.a, 0.0f);  // gone again between catch-ups
}

// Spending shows at once, without a glint; gold that only sits there never glints.
TEST_F(GoldPillTest, SpendingShowsAtOnceAndStillGoldStaysStill) {
    Board b;  // no dogs: nothing earns
    bootWith(b);
    db->playerData->gold = 5000;
    h->advance(GoldRenderer::TICK + 0.1);
    EXPECT_EQ(label->text, GoldLogic::getGoldStr(5000));
    h->advance(0.5);
    db->playerData->gold = 1234;
    h->step();
    EXPECT_EQ(label->text, GoldLogic::getGoldStr(1234));
    EXPECT_FLOAT_EQ(glint->color.a, 0.0f);
    h->advance(3 * GoldRenderer::TICK);
    EXPECT_FLOAT_EQ(glint->color.a, 0.0f);
    EXPECT_EQ(pill->shownGold(), 1234);
}
