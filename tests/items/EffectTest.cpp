/*
 * Checks the numbers and bursts that float over the board: where they start, how they fade, how
 * their nodes are pooled and which events show them. Tests call the effect manager directly or
 * cause a play, a sale or a merge, then step the game and read the effect nodes from the scene.
 * Shown and pooled nodes stay under the same parent and differ by their active switch, so the
 * helpers count the two separately. The formatting of the numbers is tested alone, without a
 * board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "items/EffectManager.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using BoxItemModule::EffectManager;

namespace {
// Finds gold popups by node name under the effect manager, whose instance must exist by then, so
// boot comes first.
class EffectTest : public MergeFixture {
protected:
    // Includes the switched-off popups that wait in the pool; shownPopups narrows this down to the
    // visible ones.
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
    // Text and image are found by their place among the popup's children, image first, so
    // reordering the popup breaks both helpers.
    static engine::Text* text(engine::SceneNode* popup) {
        return popup->child(1)->getComponent<engine::Text>();
    }
    static engine::Image* image(engine::SceneNode* popup) {
        return popup->child(0)->getComponent<engine::Image>();
    }
    // Depth-first search that also enters inactive nodes, which the hidden speed-up label needs.
    // Returns null when nothing matches.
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
    b.animals = {{5, 1}, {4, 1}};  // the bottom row, far from the HUD
    boot(b);
    auto* fx = EffectManager::i();
    ASSERT_NE(fx, nullptr);
    engine::SceneNode* a = objectOn(5);
    const float headTop = EffectManager::faceRect(*a)->yMax();

    fx->showGold(a, 1234);
    fx->showGold(objectOn(4), 5);
    // The popups are looked for after a frame has run, not straight after the calls.
    h->step();
    auto shown = shownPopups();
    ASSERT_EQ(popups().size(), 2u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(text(shown[0])->text, GoldLogic::getGoldStr(1234));  // "1.23k"
    float startY = shown[0]->position().y;
    EXPECT_GT(startY, headTop);

    h->advance(0.8);
    // Partly faded at about 0.8 s; 0.3 s later, at about 1.1 s, it must be gone.
    EXPECT_LT(text(shown[0])->color.a, 1.0f);
    EXPECT_GT(shown[0]->position().y, startY);
    h->advance(0.3);
    EXPECT_TRUE(shownPopups().empty());
    // With nothing shown, the pool must hold all the popups, or some would be lost to reuse.
    EXPECT_EQ(fx->goldPooler.list.size(), popups().size());
    // The node is still there to read because it was pooled, not destroyed. It was left fully
    // transparent, so the next use has to restore its alpha.
    EXPECT_FLOAT_EQ(text(shown[0])->color.a, 0.0f);

    // Reused in the order they were put back, and opaque again.
    size_t total = popups().size();
    fx->showGold(a, 7);
    fx->showGold(objectOn(4), 8);
    h->step();
    // An unchanged total proves that the two new popups took pooled nodes instead of creating
    // more.
    EXPECT_EQ(popups().size(), total);
    auto again = shownPopups();
    ASSERT_EQ(again.size(), 2u);
    for (auto* p : again) {
        EXPECT_FLOAT_EQ(text(p)->color.a, 1.0f);
        EXPECT_FLOAT_EQ(image(p)->color.a, 1.0f);
    }
    // The first run left this node higher up and faded, so its start position has to be set again
    // as well.
    EXPECT_GT(again[0]->position().y, headTop);
}

// A sale's gold is written on the screen's flight layer and flown to the pill (see
// ClaimFeedbackTest), not popped on the board where the dog no longer stands.
TEST_F(EffectTest, APlayFloatsNoNumberAndASaleNoneOnTheBoard) {
    Board b;
    b.animals = {{2, 4}, {3, 4}};
    boot(b);
    auto shownTexts = [&] {
        std::vector<std::string> out;
        for (auto* p : shownPopups()) out.push_back(text(p)->text);
        return out;
    };
    // Runs until the first play pays, for at most 300 frames. It relies on the board starting with
    // no gold; otherwise the loop would end at once.
    for (int i = 0; i < 300 && db->playerData->gold == 0; ++i) {
        h->step();  // up to the first play
        EXPECT_TRUE(shownTexts().empty());
    }
    // Tells a play without a number from no play at all, in which case the checks above would
    // prove nothing.
    ASSERT_GT(db->playerData->gold, 0);
    h->advance(0.5);
    EXPECT_TRUE(shownTexts().empty());

    // Sells directly, without a drag, so that only the sale itself could cause a popup.
    objectOn(2)->getComponent<BoxItemModule::Animal>()->sell();
    h->step();
    EXPECT_TRUE(shownTexts().empty());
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
    // Copies share the label's name and parent, so the original is told apart by its pointer.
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
    // The first tap's copy went back to the pool and was taken out again by the second tap, which
    // leaves one copy in the scene and an empty pool.
    ASSERT_EQ(copies().size(), 1u);
    engine::SceneNode* live = copies().front();
    EXPECT_EQ(fx->baketsuPooler.list.size(), 0u);
    EXPECT_TRUE(live->activeSelf());
    EXPECT_FLOAT_EQ(live->getComponent<engine::Text>()->color.a, 1.0f);
    // Measured from the hidden label, which doesn't move, so the copy must have risen more than 10
    // units from there in half a second.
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

// On a crowded board, sales and merges keep popping up numbers: every pop shown keeps clear of
// every dog's face, of every other pop and of the HUD's gold and income pills, also once the
// camera has moved the top of the board under the HUD. A face here is the top half of the dog's
// picture, from its node's bounds.
TEST_F(EffectTest, OnACrowdedBoardNoPopCoversAFaceAnotherPopOrTheHud) {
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
    // Needs an overlap with some width: rectangles that merely share a vertical edge don't meet.
    auto meet = [](engine::Rect a, engine::Rect c) { return engine::Rect::intersect(a, c).w > 0; };
    std::vector<engine::SceneNode*> dogs;
    for (int tile = 2; tile <= 13; ++tile) dogs.push_back(objectOn(tile));
    // Worked out from the picture itself and not with EffectManager::faceRect, so a mistake in
    // that method can't hide here. The node sits at the picture's middle, so the face runs from
    // c.y up to half the height above it.
    auto face = [](engine::SceneNode* dog) {
        engine::SceneNode* picture = dog->find("RENDER");
        auto* sprite = picture->getComponent<engine::SpriteRenderer>();
        engine::Vec2 size = sprite->drawSize();
        engine::Vec3 scale = picture->lossyScale(), c = picture->position();
        float w = size.x * std::abs(scale.x), hgt = size.y * std::abs(scale.y);
        const engine::Camera* camera = engine::Camera::main();
        engine::Vec3 lo = camera->worldToScreenPoint({c.x - w / 2, c.y, 0});
        engine::Vec3 hi = camera->worldToScreenPoint({c.x + w / 2, c.y + hgt / 2, 0});
        return engine::Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                            std::abs(hi.y - lo.y)};
    };

    std::set<engine::SceneNode*> seen;
    size_t samples = 0;
    for (int phase = 0; phase < 2; ++phase) {
        if (phase == 1) {
            // A drag that brings the top rows up under the pills.
            engine::SceneNode* cam = engine::Camera::main()->node();
            engine::Vec3 p = cam->position();
            cam->setPosition({p.x, p.y - 1.6f, p.z});
        }
        // 240 frames in each phase with a request every 20, so 12 requests a phase, gold and merge
        // in turn.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            if (frame % 20 == 0) {
                // The first phase goes through all twelve dogs in order. The second starts at
                // index 5, the dog on tile 7, and wraps round, so a dog gets its request at
                // another moment.
                engine::SceneNode* dog = dogs[static_cast<size_t>(frame / 20 + phase * 5) % dogs.size()];
                if (frame % 40 == 0)
                    fx->showGold(dog, 1650);
                else
                    fx->showMerge(dog, 12, 2, 340);
            }
            h->step();
            std::vector<engine::Rect> shown;
            for (const auto& pop : fx->pops()) {
                // An entry without a canvas has nothing on the screen to measure.
                if (!pop.canvas) continue;
                // Holds nodes, not pops: a pooled canvas that is used again counts once.
                seen.insert(pop.canvas.get());
                shown.push_back(rectOf(pop.canvas.get()));
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                std::string where = "frame " + std::to_string(frame) + " phase " + std::to_string(phase);
                EXPECT_FALSE(meet(shown[i], rectOf(goldPill))) << where;
                EXPECT_FALSE(meet(shown[i], rectOf(incomePill))) << where;
                for (engine::SceneNode* dog : dogs) EXPECT_FALSE(meet(shown[i], face(dog))) << where;
                // Starting at i + 1 checks each pair once and keeps a pop from being compared with
                // itself.
                for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(meet(shown[i], shown[j])) << where;
            }
            samples += shown.size();
        }
    }
    // Thinned, not silenced: numbers keep coming, a few at a time.
    EXPECT_GE(seen.size(), 3u);
    // Adds up the pops visible in each frame, so one pop shown for 30 frames counts 30 times.
    EXPECT_GT(samples, 60u);
    // The two phases make 24 requests, and the queue must not keep growing with them.
    EXPECT_LE(fx->waitingPops(), 12u);
}

TEST_F(EffectTest, AMergeBurstsPopsAndFloatsItsIncomeAndCombo) {
    Board b;
    b.animals = {{4, 3}, {5, 3}, {6, 3}, {9, 3}};  // the lower rows: room above for the words
    boot(b);
    auto* fx = EffectManager::i();
    // Gold pops are left out, so that a play during the test can't add its number to the list.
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
    // What the merge adds to the income: one level 4 dog earns in place of two level 3 dogs.
    double gain = MasterLogic::getAnimalMaster(4)->attack - 2 * MasterLogic::getAnimalMaster(3)->attack;

    drag(worldOf(5), worldOf(4));
    ASSERT_EQ(animalOn(4)->level, 4);
    EXPECT_EQ(bursts(), 1u);
    EXPECT_EQ(floatTexts(), std::vector<std::string>{"+" + GoldLogic::getGoldStr(gain) + "/s"});
    engine::SceneNode* picture = objectOn(4)->find("RENDER");
    h->advance(0.1);
    EXPECT_GT(picture->localScale.x, 0.75f);  // the pop, past the picture's 0.7
    h->advance(0.6);
    // The picture must settle back on exactly 0.7, or repeated merges could leave dogs at the
    // wrong size.
    EXPECT_FLOAT_EQ(picture->localScale.x, 0.7f);
    EXPECT_EQ(bursts(), 0u);

    drag(worldOf(6), worldOf(9));  // within the combo window
    double bonus = 2 * 3 * MasterLogic::getAnimalMaster(3)->attack;
    // The combo's line is wide: it waits for room a moment at most.
    std::set<std::string> texts;
    // The line may come late and be gone again by the end, so the texts of each frame are gathered
    // over the longest wait plus 0.1 s. The set keeps one copy of a text that stays up for many
    // frames.
    for (float t = 0; t < EffectManager::MAX_WAIT + 0.1f; t += 1.0f / 60) {
        for (const std::string& s : floatTexts()) texts.insert(s);
        h->step();
    }
    // Other texts, such as the second merge's income, may be in the set too; only the combo line
    // is required.
    EXPECT_TRUE(texts.count("Combo x2! +" + GoldLogic::getGoldStr(bonus))) << ::testing::PrintToString(texts);
}
