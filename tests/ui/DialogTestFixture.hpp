#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardTestFixture.hpp"
#include "platform/input/Input.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/TemplateFinder.hpp"
#include "services/ADService.hpp"
#include "ui/DialogManager.hpp"

// The board fixture plus the dialog service, a captured log and a reward video network whose
// ads close as soon as they open.
class DialogTestFixture : public BoardTestFixture {
protected:
    // A screen built from its template at the scene's top, and its component (null on failure).
    template <class T>
    T* instantiateScreen(const std::string& templatePath) {
        auto tpl = Tumblepaw::TemplateFinder::getTemplate(templatePath);
        EXPECT_TRUE(tpl) << templatePath;
        if (!tpl) return nullptr;
        std::string err;
        engine::SceneNode* made = engine::instantiate(*tpl, nullptr, &err);
        EXPECT_NE(made, nullptr) << err;
        return made ? made->getComponent<T>() : nullptr;
    }
    Tumblepaw::UIModule::DialogManager* dialogs = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        BoardTestFixture::SetUp();
        engine::AdNetwork::reset();
        dialogs = h.scene().createRoot("DialogManager")->addComponent<Tumblepaw::UIModule::DialogManager>();
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        engine::log::captureInto(nullptr);
        engine::AdNetwork::reset();
        BoardTestFixture::TearDown();
    }

    // The next reward videos end this way, without an ad screen to sit through.
    void videoEnds(engine::RewardOutcome outcome) {
        engine::AdNetwork::forceReward(outcome);
        QuillonAD::ADService::Instance()->init();
        engine::AdNetwork::setPresenter([](engine::AdFormat, std::function<void()> closed) { closed(); });
    }

    // Presses and releases at the centre of a UI node, as a player's tap.
    void tap(engine::SceneNode* n) {
        ASSERT_NE(n, nullptr);
        h.step();
        auto r = engine::UiLayout::screenRectTopLeft(*n);
        ASSERT_TRUE(r) << n->name;
        float x = (*r)[0] + (*r)[2] / 2, y = (*r)[1] + (*r)[3] / 2;
        engine::Input::injectMouseDown(x, y);
        h.step();
        engine::Input::injectMouseUp(x, y);
        h.step();
    }
    // A touch anywhere that no button takes.
    void touchScreen() {
        engine::Input::injectMouseDown(5, 5);
        h.step();
        engine::Input::injectMouseUp(5, 5);
    }

    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    static bool shown(engine::SceneNode* n) { return n && n->activeInHierarchy(); }
};
