/*
 * Checks a component that draws a string of digits as one child node per character. SetUp puts it
 * on a bare node in an otherwise empty scene with a fixed size and margin. The tests call render,
 * look at its answer, then read the children back through drawn, which steps a frame before it
 * looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "support/GameHarness.hpp"
#include "ui/BitmapFontImage.hpp"

using Tumblepaw::UIModule::BitmapFontImage;

namespace {

class BitmapFontImageTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    BitmapFontImage* number = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        engine::SceneNode* n = h.scene().createRoot("Level");
        n->rectTransform();
        number = n->addComponent<BitmapFontImage>();
        number->size = {20, 30};
        number->margin = {18, 2};
    }
    // What is drawn once the replaced digits are gone at the end of the frame.
    std::string drawn() {
        h.step();
        std::string out;
        for (auto& c : number->node()->children()) {
            EXPECT_EQ(c->name, "NUMBER");
            out += c->getComponent<engine::Image>()->sprite + ";";
        }
        return out;
    }
};

}  // namespace

TEST_F(BitmapFontImageTest, DrawsOneEqualSizedDigitPerCharacterAlongTheMargin) {
    ASSERT_TRUE(number->render("1907"));
    EXPECT_EQ(
        drawn(),
        "Sprites/Numbers/1_w23px;Sprites/Numbers/9_w30px;Sprites/Numbers/0_w30px;Sprites/Numbers/7_w33px;");
    for (size_t i = 0; i < 4; ++i) {
        engine::SceneNode* d = number->node()->child(i);
        EXPECT_EQ(d->rect->sizeDelta, (engine::Vec2{20, 30}));
        // The margin is the step from one digit to the next, so the 7 of 1907, at index 3, sits at
        // (54, 6).
        EXPECT_EQ(d->rect->anchoredPosition, (engine::Vec2{18.0f * i, 2.0f * i}));
        EXPECT_TRUE(d->getComponent<engine::Image>()->preserveAspect);
    }
    ASSERT_TRUE(number->render("42"));
    EXPECT_EQ(drawn(), "Sprites/Numbers/4_w33px;Sprites/Numbers/2_w33px;");
}

TEST_F(BitmapFontImageTest, RefusesAnythingButDigitsAndKeepsWhatIsDrawn) {
    ASSERT_TRUE(number->render("35"));
    // The last entry is the Arabic-Indic three: a digit to Unicode, yet not one of the ASCII
    // characters 0 to 9.
    for (const char* bad : {"3a", "-1", "1 2", "٣"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(number->render(bad));
        EXPECT_EQ(drawn(), "Sprites/Numbers/3_w30px;Sprites/Numbers/5_w30px;");
    }
    // Empty text is accepted and clears the 35, while a refused text leaves it standing.
    EXPECT_TRUE(number->render(""));
    EXPECT_EQ(drawn(), "");
}
