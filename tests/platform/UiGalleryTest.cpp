#include <gtest/gtest.h>

#include <set>

#include "platform/layout/LayoutLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"

using namespace engine;

namespace {
void collectTypes(const SceneNode& n, std::set<std::string>& out) {
    for (auto& c : n.components()) out.insert(c->typeName());
    for (auto& ch : n.children()) collectTypes(*ch, out);
}
}  // namespace

// The widget gallery loads from its layout, shows every widget and draws without a display.
TEST(UiGalleryTest, GalleryLoadsWithEveryWidgetAndRenders) {
    auto previous = Resources::root();
    Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
    Renderer renderer;
    ASSERT_TRUE(renderer.open({.width = 540, .height = 960, .headless = true}));
    Scene scene;
    Scene::setCurrent(&scene);
    std::string error;
    ASSERT_TRUE(loadScene(scene, "Scenes/Gallery", &error)) << error;

    std::set<std::string> types;
    for (auto& r : scene.roots()) collectTypes(*r, types);
    for (const char* t : {"Camera", "SpriteRenderer", "Canvas", "Image", "Text", "Button", "Slider", "Toggle",
                          "ScrollRect", "VerticalLayout", "PointerEventRelay"})
        EXPECT_TRUE(types.count(t)) << t;

    for (int i = 0; i < 3; ++i) {
        Time::advance(1.0f / 60);
        EventSystem::process(scene);
        scene.runStarts();
        scene.update();
        scene.lateUpdate();
        scene.flushDestroyed();
        renderer.render(scene);
    }
    // Layout: the title spans the top, the slider shows its value, the toggle its mark.
    auto title = UiLayout::screenRectTopLeft(*scene.find("GalleryCanvas/Title"));
    ASSERT_TRUE(title);
    EXPECT_NEAR((*title)[0] + (*title)[2] / 2, 270, 0.5f);
    EXPECT_GT((*title)[1], 0);
    auto* slider = scene.find("GalleryCanvas/Controls/Slider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_TRUE(scene.find("GalleryCanvas/Controls/Toggle")->getComponent<Toggle>()->isOn);
    // Text drawn from the fallback face somewhere in the middle of the Korean line.
    auto korean = UiLayout::screenRectTopLeft(*scene.find("GalleryCanvas/Texts/Lines/Korean"));
    ASSERT_TRUE(korean);
    EXPECT_GT((*korean)[2], 400);
    // The sea (the world) fills the bottom, the cream panels the middle.
    auto sea = renderer.pixel(10, 950);
    ASSERT_TRUE(sea);
    EXPECT_NEAR(sea->b, 0xE8 / 255.0, 0.1);
    if (const char* out = std::getenv("GALLERY_SHOT")) renderer.screenshot(out);
    scene.clear();
    Scene::setCurrent(nullptr);
    renderer.close();
    Resources::setRoot(previous);
}
