#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"
#include "support/GameHarness.hpp"
#include "ui/FunctionNode.hpp"
#include "ui/RewardGranter.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace engine;

// The x2 badge of the double income sits over the island; when the player zooms and pans, it
// stays on the same spot of the island, growing with it.
TEST(BoardAnchorTest, TheDoubleIncomeBadgeStaysOnItsSpotOfTheIslandThroughZoomAndPan) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    if (auto* t = h.scene().findObjectOfType<UITutorialCanvas>(true)) t->skipCarousel();
    Tumblepaw::UIModule::RewardGranter::grantDoubleMode();
    h.advance(1.5);
    SceneNode* badge = nullptr;
    for (auto* n : h.scene().findObjectsOfType<Tumblepaw::FunctionNode>())
        if (n->dropType == Tumblepaw::DropType::DOUBLE_MODE && n->node()->child(0)->activeInHierarchy())
            badge = n->node();
    ASSERT_NE(badge, nullptr) << "no x2 badge shown";
    Camera* cam = Camera::main();
    const Rect before = *UiLayout::screenRect(*badge);
    const Vec3 spot = cam->screenToWorldPoint({before.center().x, before.center().y, 0});
    const float framed = cam->orthographicSize;

    Input::injectMouseMove(270, 560);  // over the sea, not the HUD
    Input::injectWheel(0, 3);
    h.step();
    cam->node()->setPosition(cam->node()->position() + Vec3{0.3f, -0.2f, 0});
    h.step();
    ASSERT_LT(cam->orthographicSize, framed * 0.9f) << "the wheel did not zoom";

    const Rect after = *UiLayout::screenRect(*badge);
    const Vec3 now = cam->worldToScreenPoint(spot);
    EXPECT_NEAR(after.center().x, now.x, 0.5f);
    EXPECT_NEAR(after.center().y, now.y, 0.5f);
    EXPECT_NEAR(after.w, before.w * framed / cam->orthographicSize, 0.5f);
}
