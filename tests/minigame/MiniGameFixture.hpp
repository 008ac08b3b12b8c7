#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/DatabaseManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"
#include "support/GameHarness.hpp"

// The real game scene, started, with a player of a given level.
class MiniGameFixture : public ::testing::Test {
protected:
    GameHarness h;
    Tumblepaw::DatabaseManager* db = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        db = Tumblepaw::DatabaseManager::i();
        ASSERT_TRUE(db && db->playerData);
    }
    // A press and release at the centre of a UI node, the way a player taps it.
    void tap(const std::string& path) {
        engine::SceneNode* n = h.find(path);
        ASSERT_NE(n, nullptr) << path;
        auto r = engine::UiLayout::screenRectTopLeft(*n);
        ASSERT_TRUE(r) << path;
        press((*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2);
    }
    void press(float x = 270, float y = 480) {
        engine::Input::injectMouseDown(x, y);
        h.step();
        engine::Input::injectMouseUp(x, y);
        h.step();
    }
};
