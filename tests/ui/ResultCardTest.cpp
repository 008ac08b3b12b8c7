#include <gtest/gtest.h>

#include <string>

#include "platform/layout/LayoutLoader.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/TemplateFinder.hpp"
#include "support/GameHarness.hpp"

namespace {

// The three result cards: a picture, the line under it (the level won, or the gold) and a video
// button with a camera icon before its words.
struct Card {
    const char* screen;
    const char* frame;
    const char* line;
};
const Card kCards[] = {
    {"Templates/ForDialog/BascketOpenCanvas", "Wrapper/ResultFrame", "AnimalWrapper/NameLabel"},
    {"Templates/ForMiniGame/Roulette", "ResultCanvas/Wrapper/ResultFrame", "AnimalWrapper/NameLabel"},
    {"Templates/ForMiniGame/GoldRoulette", "ResultCanvas/Wrapper/ResultFrame", "PrizeWrapper/PrizeLabel"},
};

bool overlap(const engine::SceneNode& a, const engine::SceneNode& b) {
    auto ra = engine::UiLayout::screenRect(a), rb = engine::UiLayout::screenRect(b);
    if (!ra || !rb) return false;
    engine::Rect both = engine::Rect::intersect(*ra, *rb);
    return both.w > 0 && both.h > 0;
}

}  // namespace

// The line under the picture reads as the same caption on every card, dark on the cream, and
// stands clear above the video button, whose words keep clear of its icon. (Screen y grows
// upwards.)
TEST(ResultCardTest, TheLineUnderThePictureAndTheVideoButtonKeepTheirRoom) {
    GameHarness h{GameHarness::Options{.scene = ""}};
    ASSERT_TRUE(h.start()) << h.error();
    for (const Card& c : kCards) {
        SCOPED_TRACE(c.screen);
        auto tpl = Tumblepaw::TemplateFinder::getTemplate(c.screen);
        ASSERT_TRUE(tpl);
        engine::BuildResult built = engine::build(*tpl);
        ASSERT_TRUE(built.root) << built.error;
        engine::SceneNode* frame = built.root->find(c.frame);
        ASSERT_TRUE(frame);
        for (engine::SceneNode* n = frame; n; n = n->parent()) n->setActive(true);
        engine::SceneNode* line = frame->find(c.line);
        engine::SceneNode* button = frame->find("ButtonWrapper/UpgradeButton");
        ASSERT_TRUE(line && button);
        auto* text = line->getComponent<engine::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->fontSize, 44);
        EXPECT_EQ(text->color, engine::Color::fromHex("#4A2E14"));
        EXPECT_FALSE(text->outline);
        // A gap of a fifth of the button's height at least, so the line does not sit on it.
        auto lineRect = engine::UiLayout::screenRect(*line),
             buttonRect = engine::UiLayout::screenRect(*button);
        ASSERT_TRUE(lineRect && buttonRect);
        EXPECT_GE(lineRect->y - buttonRect->yMax(), 0.2f * buttonRect->h);
        EXPECT_FALSE(overlap(*button->find("Label"), *button->find("Image")));
    }
}
