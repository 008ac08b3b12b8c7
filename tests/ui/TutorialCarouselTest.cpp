#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/Pallet.hpp"
#include "support/GameHarness.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace engine;

namespace {
class TutorialCarouselTest : public ::testing::Test {
protected:
    GameHarness h;
    UITutorialCanvas* tutorial = nullptr;
    SceneNode* carousel = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        tutorial = h.scene().findObjectOfType<UITutorialCanvas>();
        ASSERT_NE(tutorial, nullptr);
        carousel = tutorial->node()->find("Carousel");
    }
    std::string okText() { return carousel->find("OKButton")->getComponentInChildren<Text>(true)->text; }
    std::string header() { return carousel->find("HeaderLabel")->getComponent<Text>()->text; }
    Color dot(size_t i) { return carousel->find("Pager")->child(i)->getComponent<Image>()->color; }
};
}  // namespace

TEST_F(TutorialCarouselTest, NextTwiceReachesTheLastPageAndOkCloses) {
    const Color green = Tumblepaw::Pallet::toColor("#67AF63");
    struct Page {
        const char* header;
        const char* button;
        const char* sprite;
    } pages[] = {{"Get all dogs!", "Next", "Sprites/howtoplay_01"},
                 {"Merge dogs!", "Next", "Sprites/howtoplay_02"},
                 {"Tap fast button!", "OK", "Sprites/howtoplay_03"}};
    for (int p = 0; p < 3; ++p) {
        ASSERT_TRUE(tutorial->isCarousel);
        EXPECT_EQ(tutorial->page, p);
        EXPECT_EQ(header(), pages[p].header);
        EXPECT_EQ(okText(), pages[p].button);
        EXPECT_EQ(carousel->find("Image")->getComponent<Image>()->sprite, pages[p].sprite);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dot(i), static_cast<int>(i) == p ? green : Color::white());
        // The header is in the player's language already: the second line never repeats it.
        EXPECT_FALSE(carousel->find("HeaderLabelLocal")->activeSelf());
        tutorial->actionCarousel();
    }
    EXPECT_FALSE(tutorial->isCarousel);
    EXPECT_FALSE(carousel->activeSelf());
}

TEST(TutorialCarouselLanguageTest, TheHeaderIsInThePlayersLanguageAndSaidOnce) {
    GameHarness::Options o;
    o.language = "ja";
    GameHarness h(o);
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    auto* tutorial = h.scene().findObjectOfType<UITutorialCanvas>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->node()->find("Carousel/HeaderLabel")->getComponent<Text>()->text,
              "ワンちゃんを全部集めよう！");
    EXPECT_FALSE(tutorial->node()->find("Carousel/HeaderLabelLocal")->activeSelf());
}

TEST_F(TutorialCarouselTest, SkipClosesAtOnceAndTheHintsOpenAndClose) {
    tutorial->skipCarousel();
    EXPECT_FALSE(tutorial->isCarousel);
    EXPECT_FALSE(carousel->activeSelf());
    tutorial->showTutorial01();
    SceneNode* hand = tutorial->node()->find("Tutorial1/Images/Hand");
    ASSERT_NE(hand, nullptr);
    float startX = hand->localPosition.x;
    h.advance(1.0);
    EXPECT_LT(hand->localPosition.x, startX);  // sliding towards -65
    EXPECT_GT(hand->localPosition.x, -65);
    tutorial->hideTutorial1();
    EXPECT_FALSE(tutorial->node()->find("Tutorial1")->activeSelf());
    tutorial->showTutorial02();
    EXPECT_TRUE(tutorial->node()->find("Tutorial2")->activeSelf());
}
