/*
 * Gives rendering tests a running engine without the main loop. SetUp writes small PNG sprites to
 * a folder of its own, points Resources at it, opens the renderer and resets the shared engine
 * state; TearDown undoes this and restores the previous resource root. Tests build nodes in scene,
 * call frame() to run and draw them, then read colours back with expectPixel.
 */
#pragma once
#include <unistd.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/input/Input.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"

// A headless 540 x 960 renderer, a current scene, and a scratch assets folder with solid
// colour sprites ("Sprites/red", "green", "blue", 100 x 100 px).
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = engine::Resources::root();
        // The process id and the fixture's address keep test processes running at the same time
        // out of each other's folders.
        assets_ = std::filesystem::temp_directory_path() /
                  ("render_fixture_" + std::to_string(::getpid()) + "_" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(assets_ / "Sprites");
        solid("red", 255, 0, 0);
        solid("green", 0, 255, 0);
        solid("blue", 0, 0, 255);
        engine::Resources::setRoot(assets_);
        ASSERT_TRUE(renderer.open({.width = 540, .height = 960, .headless = true}));
        engine::Scene::setCurrent(&scene);
        engine::Input::reset();
        engine::EventSystem::reset();
        engine::Time::reset();
    }
    void TearDown() override {
        // The nodes go while the renderer is still open, and the current-scene pointer is cleared
        // before the scene member is destroyed.
        scene.clear();
        engine::Scene::setCurrent(nullptr);
        renderer.close();
        engine::Input::reset();
        engine::Resources::setRoot(previousRoot_);
        std::filesystem::remove_all(assets_);
    }

    void solid(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        IMG_SavePNG(s, (assets_ / "Sprites" / (name + ".png")).string().c_str());
        SDL_FreeSurface(s);
    }

    // One frame the way the engine loop runs it: input, UI events, components, render.
    void frame() {
        // The order matters: starts run before the first update, destroyed nodes are flushed
        // before drawing so they don't appear, and input moves on last, after the frame has used
        // it.
        engine::Time::advance(1.0f / 60);
        engine::EventSystem::process(scene);
        scene.runStarts();
        scene.update();
        scene.lateUpdate();
        scene.flushDestroyed();
        renderer.render(scene);
        engine::Input::beginFrame();
    }

    // A screen canvas root filling the window.
    engine::SceneNode* screenCanvas(int sortOrder = 0) {
        auto* n = scene.createRoot("Canvas");
        n->rectTransform();
        n->addComponent<engine::Canvas>()->sortOrder = sortOrder;
        return n;
    }

    // A UI child with a rect: anchors at the given point, size in reference units.
    static engine::SceneNode* uiChild(engine::SceneNode* parent, const std::string& name, engine::Vec2 anchor,
                                      engine::Vec2 pos, engine::Vec2 size) {
        auto* n = parent->createChild(name);
        auto& rt = n->rectTransform();
        // With both anchors on one point the rect doesn't stretch with its parent, so sizeDelta is
        // its full size.
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return n;
    }

    static engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

    // x and y count from the top left of the window. The tolerance of 0.02 is about 5 of 255
    // colour steps. A failed ASSERT leaves only this helper, so the test itself goes on.
    void expectPixel(int x, int y, engine::Color want) {
        auto c = renderer.pixel(x, y);
        ASSERT_TRUE(c.has_value());
        EXPECT_NEAR(c->r, want.r, 0.02) << "at " << x << "," << y;
        EXPECT_NEAR(c->g, want.g, 0.02) << "at " << x << "," << y;
        EXPECT_NEAR(c->b, want.b, 0.02) << "at " << x << "," << y;
    }

    engine::Renderer renderer;
    engine::Scene scene;
    std::filesystem::path assets_;
    std::filesystem::path previousRoot_;
};
