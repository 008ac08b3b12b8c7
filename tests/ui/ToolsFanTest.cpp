#include <gtest/gtest.h>

#include "platform/render/Renderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Image.hpp"
#include "support/GameHarness.hpp"
#include "ui/UIManager.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace engine;
using namespace Tumblepaw;

namespace {
// The drawn frame's pixel at a point of the board, left of the fan's column.
Color boardPixel(GameHarness& h) {
    Renderer* r = h.engine().renderer();
    Scene::setCurrent(&h.scene());
    r->render(h.scene());
    return r->pixel(100, 420).value_or(Color{});
}
float brightness(const Color& c) {
    return c.r + c.g + c.b;
}
}  // namespace

// The open fan reads as a layer over the board: the board behind it is dimmed by a still shade,
// and the shade goes with the fan.
TEST(ToolsFanTest, OpenFanDimsTheBoardWithAStillShadeThatLeavesWithIt) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    if (auto* t = h.scene().findObjectOfType<UITutorialCanvas>()) t->skipCarousel();
    h.advance(0.5);
    auto* ui = UIModule::UIManager::i();
    ASSERT_NE(ui, nullptr);
    SceneNode* dim = h.find("UIManager/Wrapper/ToolsDim");
    ASSERT_NE(dim, nullptr);
    const float closed = brightness(boardPixel(h));

    ui->showTools();
    h.advance(0.1);
    EXPECT_TRUE(dim->activeInHierarchy());
    const Color early = dim->getComponent<Image>()->drawColor();
    h.advance(0.5);
    const Color settled = dim->getComponent<Image>()->drawColor();
    EXPECT_EQ(early.a, settled.a) << "the shade does not fade or pulse";
    EXPECT_LT(brightness(boardPixel(h)), closed * 0.8f);

    ui->hideTools();
    h.advance(0.5);
    EXPECT_FALSE(dim->activeInHierarchy());
    EXPECT_FLOAT_EQ(brightness(boardPixel(h)), closed);
}
