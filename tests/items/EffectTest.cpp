#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "items/EffectManager.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using BoxItemModule::EffectManager;

namespace {
class EffectTest : public MergeFixture {
protected:
    std::vector<engine::SceneNode*> popups() const {
        std::vector<engine::SceneNode*> out;
        for (const auto& c : EffectManager::i()->node()->children())
            if (c->name == "EffectGoldCanvas") out.push_back(c.get());
        return out;
    }
    std::vector<engine::SceneNode*> shownPopups() const {
        std::vector<engine::SceneNode*> out;
        for (auto* p : popups())
            if (p->activeSelf()) out.push_back(p);
        return out;
    }
    static engine::Text* text(engine::SceneNode* popup) {
        return popup->child(1)->getComponent<engine::Text>();
    }
    static engine::Image* image(engine::SceneNode* popup) {
        return popup->child(0)->getComponent<engine::Image>();
    }
    engine::SceneNode* findAny(engine::SceneNode* n, const std::string& name) const {
        if (n->name == name) return n;
        for (const auto& c : n->children())
            if (auto* f = findAny(c.get(), name)) return f;
        return nullptr;
    }
};
}  // namespace

TEST_F(EffectTest, GoldPopupsRiseFadeAndGoBackToTheirPool) {
    Board b;
    b.animals = {{2, 1}, {3, 1}};
    boot(b);
    auto* fx = EffectManager::i();
    ASSERT_NE(fx, nullptr);
    engine::SceneNode* a = objectOn(2);
    size_t before = popups().size();  // the animals may have played already

    fx->showGold(a, 1234);
    fx->showGold(objectOn(3), 5);
    auto shown = shownPopups();
    ASSERT_EQ(popups().size(), std::max<size_t>(before, 2));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(text(shown[0])->text, GoldLogic::getGoldStr(1234));  // "1.23k"
    EXPECT_FLOAT_EQ(shown[0]->position().y, a->position().y + EffectManager::HEAD);

    h->advance(0.8);
    EXPECT_LT(text(shown[0])->color.a, 1.0f);
    EXPECT_GT(shown[0]->position().y, a->position().y + EffectManager::HEAD);
    h->advance(0.3);
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_EQ(fx->goldPooler.list.size(), popups().size());
    EXPECT_FLOAT_EQ(text(shown[0])->color.a, 0.0f);

    // Reused in the order they were put back, and opaque again.
    size_t total = popups().size();
    fx->showGold(a, 7);
    fx->showGold(objectOn(3), 8);
    EXPECT_EQ(popups().size(), total);
    auto again = shownPopups();
    ASSERT_EQ(again.size(), 2u);
    for (auto* p : again) {
        EXPECT_FLOAT_EQ(text(p)->color.a, 1.0f);
        EXPECT_FLOAT_EQ(image(p)->color.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(again[0]->position().y, a->position().y + EffectManager::HEAD);
}

TEST_F(EffectTest, APlayAndASaleShowTheirGoldAboveTheAnimal) {
    Board b;
    b.animals = {{2, 4}, {3, 4}};
    boot(b);
    for (int i = 0; i < 300 && db->playerData->gold == 0; ++i) h->step();  // the first play
    double play = 3 * GoldLogic::makeGold(*animalOn(2));
    auto shownTexts = [&] {
        std::vector<std::string> out;
        for (auto* p : shownPopups()) out.push_back(text(p)->text);
        return out;
    };
    EXPECT_EQ(shownTexts(), std::vector<std::string>(2, EffectManager::popText(play)));

    h->advance(1.2);
    objectOn(2)->getComponent<BoxItemModule::Animal>()->sell();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{
                                EffectManager::popText(MasterLogic::getAnimalMaster(4)->shop_gold / 2)});
}

TEST(EffectPopTextTest, WholeNumbersFromOneUpTheUnitsAbove) {
    struct Case {
        double gold;
        const char* shown;
    } cases[] = {{0.43, "0.43"}, {6.6, "7"}, {15.6, "16"}, {999.4, "999"}, {999.6, "1k"}, {1650, "1.65k"}};
    for (const Case& c : cases) EXPECT_EQ(EffectManager::popText(c.gold), c.shown) << c.gold;
}

TEST_F(EffectTest, TheSpeedUpButtonFloatsCopiesOfItsHiddenLabel) {
    Board b;
    boot(b);
    engine::SceneNode* label = nullptr;
    for (const auto& r : h->scene().roots())
        if ((label = findAny(r.get(), EffectManager::LABEL_NAME))) break;
    ASSERT_NE(label, nullptr);
    engine::SceneNode* button = label->parent();
    auto* fx = EffectManager::i();
    auto copies = [&] {
        std::vector<engine::SceneNode*> out;
        for (const auto& c : button->children())
            if (c->name == EffectManager::LABEL_NAME && c.get() != label) out.push_back(c.get());
        return out;
    };

    // A quick second tap sends the first label home rather than stacking on it.
    fx->showBaketsu(button);
    h->advance(0.1);
    fx->showBaketsu(button);
    EXPECT_FALSE(label->activeSelf());
    ASSERT_EQ(copies().size(), 1u);
    engine::SceneNode* live = copies().front();
    EXPECT_EQ(fx->baketsuPooler.list.size(), 0u);
    EXPECT_TRUE(live->activeSelf());
    EXPECT_FLOAT_EQ(live->getComponent<engine::Text>()->color.a, 1.0f);
    float start = label->localPosition.y;
    h->advance(0.5);
    EXPECT_GT(live->localPosition.y, start + 10);
    h->advance(0.6);
    EXPECT_FALSE(live->activeSelf());
    EXPECT_EQ(fx->baketsuPooler.list.size(), 1u);

    fx->showBaketsu(button);
    EXPECT_EQ(copies().size(), 1u);  // taken from the pool
    EXPECT_TRUE(fx->baketsuPooler.list.empty());
}

// At a dozen animals every pop shown keeps clear of every other pop and of the HUD's gold and
// income pills, also once the camera has moved the top of the board under the HUD.
TEST_F(EffectTest, AtADozenDogsNoGoldPopCoversAnotherOrTheHud) {
    Board b;
    b.mapLevel = 3;  // tiles 1..15
    b.playerLevel = 13;
    for (int tile = 2; tile <= 13; ++tile)
        b.animals[tile] = tile - 1;  // levels 1..12: short and long numbers
    boot(b);
    auto* fx = EffectManager::i();
    engine::SceneNode* goldPill = h->find("UIManager/Wrapper/Top/GoldBack");
    engine::SceneNode* incomePill = h->find("UIManager/Wrapper/Top/EarnBack");
    ASSERT_TRUE(fx && goldPill && incomePill);
    auto rectOf = [](engine::SceneNode* n) { return *engine::UiLayout::screenRect(*n); };
    auto meet = [](engine::Rect a, engine::Rect c) { return engine::Rect::intersect(a, c).w > 0; };

    std::set<engine::SceneNode*> seen;
    size_t samples = 0;
    for (int phase = 0; phase < 2; ++phase) {
        if (phase == 1) {
            // A drag that brings the top rows up under the pills.
            engine::SceneNode* cam = engine::Camera::main()->node();
            engine::Vec3 p = cam->position();
            cam->setPosition({p.x, p.y - 1.6f, p.z});
        }
        for (int frame = 0; frame < 4 * 60; ++frame) {
            h->step();
            std::vector<engine::Rect> shown;
            for (const auto& pop : fx->pops()) {
                if (!pop.canvas || !pop.gold) continue;
                seen.insert(pop.canvas.get());
                shown.push_back(rectOf(pop.canvas.get()));
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_FALSE(meet(shown[i], rectOf(goldPill))) << "frame " << frame << " phase " << phase;
                EXPECT_FALSE(meet(shown[i], rectOf(incomePill))) << "frame " << frame << " phase " << phase;
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(meet(shown[i], shown[j])) << "frame " << frame << " phase " << phase;
            }
            samples += shown.size();
        }
    }
    // Thinned, not silenced: numbers keep coming, a few at a time.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_GT(samples, 8u * 60);
    EXPECT_LE(fx->waitingPops(), 12u);
}

TEST_F(EffectTest, AMergeBurstsPopsAndFloatsItsIncomeAndCombo) {
    Board b;
    b.animals = {{2, 3}, {3, 3}, {4, 3}, {5, 3}};
    boot(b);
    auto* fx = EffectManager::i();
    auto floatTexts = [&] {
        std::vector<std::string> out;
        for (const auto& pop : fx->pops())
            if (pop.canvas && !pop.gold) out.push_back(text(pop.canvas.get())->text);
        return out;
    };
    auto bursts = [&] {
        size_t n = 0;
        for (const auto& c : fx->node()->children())
            if (c->name == "EffectMergeCanvas" && c->activeSelf()) ++n;
        return n;
    };
    double gain = MasterLogic::getAnimalMaster(4)->attack - 2 * MasterLogic::getAnimalMaster(3)->attack;

    drag(worldOf(3), worldOf(2));
    ASSERT_EQ(animalOn(2)->level, 4);
    EXPECT_EQ(bursts(), 1u);
    EXPECT_EQ(floatTexts(), std::vector<std::string>{"+" + GoldLogic::getGoldStr(gain) + "/s"});
    engine::SceneNode* picture = objectOn(2)->find("RENDER");
    h->advance(0.1);
    EXPECT_GT(picture->localScale.x, 0.75f);  // the pop, past the picture's 0.7
    h->advance(0.6);
    EXPECT_FLOAT_EQ(picture->localScale.x, 0.7f);
    EXPECT_EQ(bursts(), 0u);

    drag(worldOf(5), worldOf(4));  // within the combo window
    double bonus = 2 * 3 * MasterLogic::getAnimalMaster(3)->attack;
    auto texts = floatTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Combo x2! +" + GoldLogic::getGoldStr(bonus)),
              texts.end())
        << ::testing::PrintToString(texts);
}
