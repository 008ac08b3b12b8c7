/*
 * Starts the game harness at chosen window sizes and checks what the camera fit and the HUD fit
 * make of them. One helper turns a width and height into harness options, the other builds a
 * tagged main camera that carries both a Camera and the fitting component. The camera tests step
 * the harness before reading results, because the fit is applied during a frame. The HUD test
 * reads its first results as soon as the manager is attached and steps only after changing the
 * screen size.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "presentation/AspectUIFitManager.hpp"
#include "support/GameHarness.hpp"

using namespace engine;

namespace {
GameHarness::Options window(int w, int h) {
    GameHarness::Options o;
    o.scene = "";
    o.width = w;
    o.height = h;
    return o;
}

// The node takes ownership of the fit, so the returned pointer is borrowed and must not be used
// once the harness is gone.
Quillon::AspectFitCamera* mainCamera(GameHarness& h, float size) {
    SceneNode* n = h.scene().createRoot("Main Camera");
    n->tag = "MainCamera";
    n->localPosition = {1.5f, 2, -10};
    n->addComponent<Camera>();
    auto* fit = new Quillon::AspectFitCamera;
    fit->size = size;
    n->addComponent(std::unique_ptr<Component>(fit));
    return fit;
}
}  // namespace

TEST(AspectFitTest, WideScreensShowTheSameBoardWidthInTheMiddleAndTallOnesMoreBoard) {
    struct Case {
        int w, h;
        bool pillarbox;
        // In fractions of the window. At 768x1024 a 9:16 strip is 1024 * 9 / 16 = 576 wide, 576 /
        // 768 = 0.75, and the remaining 0.25 leaves 0.125 on each side.
        Rect viewport;
        // Equals the size up to 9:16 and grows with the height beyond that: 1950 / 900 is 1.21875
        // times 16 / 9, so 3 becomes 3.65625.
        float orthoSize;
    } cases[] = {
        {540, 960, false, {0, 0, 1, 1}, 3.0f},                   // 9:16 exactly
        {768, 1024, false, {0, 0, 1, 1}, 3.0f},                  // 3:4 tablet: the sea goes on at the sides
        {768, 1024, true, {0.125f, 0, 0.75f, 1}, 3.0f},          // or a strip 0.75 wide
        {1200, 800, false, {0, 0, 1, 1}, 3.0f},                  // a desktop window
        {900, 1950, false, {0, 0, 1, 1}, 3.0f * 19.5f / 16.0f},  // 9:19.5 phone: ≈ 1.219 × size
        {900, 1950, true, {0, 0, 1, 1}, 3.0f * 19.5f / 16.0f},   // a tall screen has no strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.pillarbox ? " pillarbox" : ""));
        GameHarness h(window(c.w, c.h));
        ASSERT_TRUE(h.start());
        auto* fit = mainCamera(h, 3);
        // Set before the step, so the first fitted frame already uses it.
        fit->pillarbox = c.pillarbox;
        h.step();
        Camera* cam = fit->node()->getComponent<Camera>();
        EXPECT_NEAR(cam->viewport.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(cam->viewport.w, c.viewport.w, 1e-5);
        EXPECT_NEAR(cam->orthographicSize, c.orthoSize, 1e-4);
        ASSERT_TRUE(fit->_backgroundCamera);
        Vec3 bg = fit->_backgroundCamera->node()->position();
        EXPECT_EQ(bg, (Vec3{1.5f, 2, -20}));  // at the camera's x and y, the template's z
    }
}

TEST(AspectFitTest, AChangedSizeIsAppliedOnTheNextFrame) {
    GameHarness h(window(540, 960));
    ASSERT_TRUE(h.start());
    auto* fit = mainCamera(h, 3);
    h.step();
    // At exactly 9:16 no factor applies, so the new size must arrive unscaled.
    fit->size = 4.5f;
    h.step();
    EXPECT_FLOAT_EQ(fit->node()->getComponent<Camera>()->orthographicSize, 4.5f);
}

TEST(AspectFitTest, HudElementsMoveByHalfTheSafeAreasExtraHeight) {
    GameHarness h(window(1125, 2202));
    ASSERT_TRUE(h.start());
    mainCamera(h, 3);
    SceneNode* top = h.scene().createRoot("Top");
    top->rectTransform().anchoredPosition = {10, -40};
    SceneNode* bottom = h.scene().createRoot("Bottom");
    bottom->rectTransform().anchoredPosition = {0, 60};
    SceneNode* tall = h.scene().createRoot("Tall");
    tall->rectTransform().sizeDelta = {100, 300};
    auto manager = std::make_unique<AspectUIFitManager>();
    manager->topDirection = {Ref<SceneNode>(top)};
    manager->bottomDirection = {Ref<SceneNode>(bottom)};
    manager->height = {Ref<SceneNode>(tall)};
    h.scene().createRoot("Fit")->addComponent(std::move(manager));
    // The extra height in reference units: the scale is 1125 / 640 = 1.7578, the reference height
    // becomes 1996.9 pixels, and the 205.1 left over divide back to about 116.7. Half of it takes
    // the top from -40 to about 18.3 and the bottom from 60 to about 1.7.
    float E = (2202.0f - 1136.0f * (1125.0f / 640.0f)) / (1125.0f / 640.0f);
    EXPECT_NEAR(E, 116.7f, 0.05f);
    EXPECT_NEAR(top->rect->anchoredPosition.y, -40 + E / 2, 1e-3);
    EXPECT_NEAR(bottom->rect->anchoredPosition.y, 60 - E / 2, 1e-3);
    EXPECT_NEAR(tall->rect->sizeDelta.y, 300 + E, 1e-3);
    EXPECT_FLOAT_EQ(top->rect->anchoredPosition.x, 10);

    // Back to the reference shape: everything returns to where the layout put it.
    Screen::setSize(640, 1136);
    h.step();
    // At 640x1136 the extra height is 0. Offsets must be counted from the original layout, since
    // adding to the current values would leave the old shift in place.
    EXPECT_NEAR(top->rect->anchoredPosition.y, -40, 1e-4);
    EXPECT_NEAR(tall->rect->sizeDelta.y, 300, 1e-4);
}
