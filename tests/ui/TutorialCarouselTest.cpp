/*
 * Drives the how-to-play carousel and the hints in a running game and checks what the player sees:
 * texts, pictures, page dots, language, closing, and the place of the skip button. The fixture
 * starts a game in which the carousel is already open and keeps its node, from which the helpers
 * read the current page. Tests that need another language or window size build their own harness,
 * since those options are given when it is made. The placement test gathers the rectangles of the
 * visible HUD pictures and compares the skip button with each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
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
    // Looked up again on each call, so it gives the text of the page shown now. The text sits on a
    // child of the button, not on the button's own node.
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
    // The pages must be visited in order, as each turn of the loop relies on the press at the end
    // of the one before.
    for (int p = 0; p < 3; ++p) {
        ASSERT_TRUE(tutorial->isCarousel);
        EXPECT_EQ(tutorial->page, p);
        EXPECT_EQ(header(), pages[p].header);
        EXPECT_EQ(okText(), pages[p].button);
        EXPECT_EQ(carousel->find("Image")->getComponent<Image>()->sprite, pages[p].sprite);
        // Just the current page's dot is green: on page 1 the dots are white, green, white.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dot(i), static_cast<int>(i) == p ? green : Color::white());
        // The header is in the player's language already: the second line never repeats it.
        EXPECT_FALSE(carousel->find("HeaderLabelLocal")->activeSelf());
        // Turns the page, or closes the carousel when the last page is showing. Three calls, from
        // pages 0, 1 and 2, therefore end with it closed.
        tutorial->actionCarousel();
    }
    EXPECT_FALSE(tutorial->isCarousel);
    EXPECT_FALSE(carousel->activeSelf());
}

TEST(TutorialCarouselLanguageTest, TheHeaderIsInThePlayersLanguageAndSaidOnce) {
    GameHarness::Options o;
    o.language = "ja";
    GameHarness h(o);
    // The language is an option of the harness, so it is in place before the game starts and the
    // first page is already in Japanese.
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
    // Noted before time moves on, so the slide is measured from where the hand really starts.
    float startX = hand->localPosition.x;
    h.advance(1.0);
    EXPECT_LT(hand->localPosition.x, startX);  // sliding towards -65
    // Still short of the end after a second, which shows that the hand slides there and does not
    // jump.
    EXPECT_GT(hand->localPosition.x, -65);
    tutorial->hideTutorial1();
    EXPECT_FALSE(tutorial->node()->find("Tutorial1")->activeSelf());
    tutorial->showTutorial02();
    EXPECT_TRUE(tutorial->node()->find("Tutorial2")->activeSelf());
}

namespace {
// The shown pictures of the HUD, by path, in screen pixels.
void hudPictures(SceneNode& n, const std::string& path, std::vector<std::pair<std::string, Rect>>& out) {
    // Ends the walk at a hidden node, so nothing below it is listed, whatever state the children
    // have themselves.
    if (!n.activeInHierarchy()) return;
    if (n.getComponent<Image>())
        if (auto r = UiLayout::screenRect(n); r && r->w > 0 && r->h > 0) out.emplace_back(path, *r);
    // The path grows by a name at each level, so a failed check can say which picture is in the
    // way.
    for (auto& c : n.children()) hudPictures(*c, path + "/" + c->name, out);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. With a from x
// 0 to 10 and b from x 10 to 20, 10 > 10 is false and so is the result.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}
}  // namespace

// SKIP stands clear of the gold, income and drop bars and of every other HUD control, and of the
// card it skips, on phones and in a landscape window.
TEST(TutorialCarouselPlaceTest, SkipIsClearOfTheHudAndTheCard) {
    for (auto [w, hgt] : {std::pair{540, 960}, {400, 1000}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        // A new game for each size, so that the layout is made for that window from the start.
        GameHarness h({.width = w, .height = hgt});
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        auto* tutorial = h.scene().findObjectOfType<UITutorialCanvas>();
        ASSERT_TRUE(tutorial && tutorial->isCarousel);
        SceneNode* skipNode = tutorial->node()->find("Carousel/SkipButton");
        ASSERT_TRUE(skipNode && skipNode->activeInHierarchy());
        auto skip = UiLayout::screenRect(*skipNode);
        auto card = UiLayout::screenRect(*tutorial->node()->find("Carousel/Panel"));
        // Both rectangles are optional values and are read through below, so the test has to stop
        // here if either is missing.
        ASSERT_TRUE(skip && card);
        EXPECT_GE(skip->x, 0);
        EXPECT_GE(skip->y, 0);
        EXPECT_LE(skip->xMax(), static_cast<float>(w));
        EXPECT_LE(skip->yMax(), static_cast<float>(hgt));
        EXPECT_FALSE(overlap(*skip, *card)) << "on the card";
        std::vector<std::pair<std::string, Rect>> hud;
        hudPictures(*h.find("UIManager/Wrapper"), "Wrapper", hud);
        // With an empty list the loop below would pass without checking anything, so at least six
        // pictures must have been found.
        ASSERT_GT(hud.size(), 5u);
        for (const auto& [path, r] : hud) EXPECT_FALSE(overlap(*skip, r)) << "on " << path;
    }
}
