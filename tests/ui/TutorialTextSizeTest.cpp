/*
 * Measures the size at which the carousel titles and the hints are really drawn, over three window
 * sizes, three languages and two text scales. Each of the 18 combinations starts its own game and
 * sets the scale before measuring. It then pages through the carousel, which closes it, and opens
 * the hints one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "rules/ComfortLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace engine;

namespace {
// The pixel size that came out of fitting the text to its box, or -1 when there is no fit result.
int drawnSize(SceneNode* n) {
    auto fit = n->getComponent<Text>()->fit();
    return fit ? fit->pixelSize : -1;
}
}  // namespace

// The carousel's three titles are one group and take one size, as do the three hint balloons,
// though each is shown alone: the longest German title or hint no longer shrinks by itself.
TEST(TutorialTextSizeTest, ThePageTitlesAndTheHintsEachTakeOneSize) {
    for (auto [w, hgt] : {std::pair{540, 960}, {400, 1000}, {1280, 800}})
        for (const char* language : {"de", "ja", "fr"}) {
            for (float scale : {1.0f, 1.5f}) {
                SCOPED_TRACE(std::string(language) + " at " + std::to_string(scale) + ", " +
                             std::to_string(w) + "x" + std::to_string(hgt));
                GameHarness::Options o;
                o.language = language;
                o.width = w;
                o.height = hgt;
                GameHarness h(o);
                ASSERT_TRUE(h.start()) << h.error();
                Tumblepaw::DatabaseManager::i()->userConfigData->textScale = scale;
                // The scale is written after the game has started, so it has to be applied, and a
                // frame run, before the texts are measured.
                Tumblepaw::ComfortLogic::apply();
                h.step();
                auto* tutorial = h.scene().findObjectOfType<UITutorialCanvas>();
                ASSERT_TRUE(tutorial && tutorial->isCarousel);
                SceneNode* title = tutorial->node()->find("Carousel/HeaderLabel");
                std::vector<int> titles;
                for (int p = 0; p < 3; ++p) {
                    // Lets the page just turned to be laid out before its title is measured.
                    h.step();
                    titles.push_back(drawnSize(title));
                    EXPECT_FALSE(title->getComponent<Text>()->fit()->overflow);
                    tutorial->actionCarousel();
                }
                // Compares with three copies of the first size, so a failure prints the whole
                // group: 30, 30, 28 would fail against 30, 30, 30.
                EXPECT_EQ(titles, std::vector<int>(3, titles[0]));

                std::vector<int> hints;
                for (int i = 1; i <= 3; ++i) {
                    if (i == 1) tutorial->showTutorial01();
                    if (i == 2) tutorial->showTutorial02();
                    if (i == 3) tutorial->showTutorial03();
                    h.step();
                    hints.push_back(drawnSize(
                        tutorial->node()->find("Tutorial" + std::to_string(i) + "/Backdrop/Message")));
                    // Each hint is closed before the next opens, so each is measured while shown
                    // alone.
                    if (i == 1) tutorial->hideTutorial1();
                    if (i == 2) tutorial->hideTutorial2();
                    if (i == 3) tutorial->hideTutorial3();
                }
                EXPECT_EQ(hints, std::vector<int>(3, hints[0]));
            }
        }
}
