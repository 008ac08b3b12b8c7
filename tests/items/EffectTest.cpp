#include <gtest/gtest.h>

#include <functional>

#include "items/EffectManager.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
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
    EXPECT_EQ(text(shown[0])->text, GoldLogic::getGoldStr(1234));
    EXPECT_FLOAT_EQ(shown[0]->position().y, a->position().y + 0.3f);

    h->advance(0.5);
    EXPECT_LT(text(shown[0])->color.a, 1.0f);
    EXPECT_GT(shown[0]->position().y, a->position().y + 0.3f);
    h->advance(0.6);
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_EQ(fx->goldPooler.list.size(), popups().size());
    EXPECT_FLOAT_EQ(text(shown[0])->color.a, 0.0f);

    // Reused in the order they were put back, and opaque again.
    size_t total = popups().size();
    fx->showGold(a, 7);
    fx->showGold(a, 8);
    EXPECT_EQ(popups().size(), total);
    auto again = shownPopups();
    ASSERT_EQ(again.size(), 2u);
    for (auto* p : again) {
        EXPECT_FLOAT_EQ(text(p)->color.a, 1.0f);
        EXPECT_FLOAT_EQ(image(p)->color.a, 1.0f);
        EXPECT_FLOAT_EQ(p->position().y, a->position().y + 0.3f);
    }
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
    EXPECT_EQ(shownTexts(), std::vector<std::string>(2, GoldLogic::getGoldStr(play)));

    h->advance(1.2);
    objectOn(2)->getComponent<BoxItemModule::Animal>()->sell();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{
                                GoldLogic::getGoldStr(MasterLogic::getAnimalMaster(4)->shop_gold / 2)});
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

    fx->showBaketsu(button);
    fx->showBaketsu(button);
    EXPECT_FALSE(label->activeSelf());
    ASSERT_EQ(copies().size(), 2u);
    float start = label->localPosition.y;
    for (auto* c : copies()) {
        EXPECT_TRUE(c->activeSelf());
        EXPECT_FLOAT_EQ(c->getComponent<engine::Text>()->color.a, 1.0f);
    }
    h->advance(0.5);
    for (auto* c : copies()) EXPECT_GT(c->localPosition.y, start + 10);
    h->advance(0.6);
    for (auto* c : copies()) EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(fx->baketsuPooler.list.size(), 2u);

    fx->showBaketsu(button);
    EXPECT_EQ(copies().size(), 2u);  // taken from the pool
    EXPECT_FLOAT_EQ(fx->baketsuPooler.list.front()->getComponent<engine::Text>()->color.a, 0.0f);
}
