#include <gtest/gtest.h>

#include <string>

#include "platform/layout/LayoutLoader.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/TemplateFinder.hpp"
#include "ui/DialogTestFixture.hpp"

namespace {

// Every level label takes the type style of its role, whatever the screen. (All text draws in
// the one rounded face, so size, colour and outline are what can differ.)
struct Style {
    int fontSize;
    const char* color;
    bool outline;
};
constexpr Style kHeading{60, "#4A2E14", false};  // a shop row's title
constexpr Style kCaption{44, "#4A2E14", false};  // the level beside a dog's picture on a panel
constexpr Style kTag{24, "#4A2E14", false};      // a small line under a tile or picture

struct Label {
    const char* screen;
    const char* path;
    Style style;
};
const Label kLabels[] = {
    {"Templates/UI/AnimalShop", "Wrapper/Panel/Scroll/Content/Node/TitleLabel", kHeading},
    {"Templates/UI/AnimalShop", "Wrapper/Panel/Scroll/Content/NextNode/TitleLabel", kHeading},
    {"Templates/UI/AnimalShop", "Wrapper/Panel/Scroll/Content/NextNode/LevelLabel", kTag},
    {"Templates/UI/AnimalList", "Wrapper/Window/Scroll/Content/Node/LevelLabel", kTag},
    {"Templates/UI/DexCanvas", "Card/Panel/LevelBack/LevelLabel", kCaption},
    {"Templates/ForDialog/AnimalLevelupCanvas", "Wrapper/Panel/LevelLabel", kCaption},
    {"Templates/ForDialog/BascketOpenCanvas", "Wrapper/ResultFrame/AnimalWrapper/NameLabel", kCaption},
    {"Templates/ForMiniGame/Roulette", "ResultCanvas/Wrapper/ResultFrame/AnimalWrapper/NameLabel", kCaption},
};

class LevelLabelStyleTest : public DialogTestFixture {};

TEST_F(LevelLabelStyleTest, EveryLevelLabelHasItsRolesStyle) {
    for (const Label& l : kLabels) {
        SCOPED_TRACE(std::string(l.screen) + ": " + l.path);
        auto tpl = Tumblepaw::TemplateFinder::getTemplate(l.screen);
        ASSERT_TRUE(tpl);
        engine::BuildResult built = engine::build(*tpl);
        ASSERT_TRUE(built.root) << built.error;
        engine::SceneNode* n = built.root->find(l.path);
        ASSERT_NE(n, nullptr);
        auto* t = n->getComponent<engine::Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fontSize, l.style.fontSize);
        EXPECT_EQ(t->color, engine::Color::fromHex(l.style.color));
        EXPECT_EQ(t->outline, l.style.outline);
    }
}

}  // namespace
