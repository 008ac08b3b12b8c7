/*
 * Starts a fresh game at each of three text scales and walks the live node trees of the HUD, the
 * shop and the settings, asking each shown text whether it fits. Overflowing texts and the largest
 * pixel size gather in two locals shared by the walks of one scale. The walk sees active nodes
 * only, so a panel has to be shown, and time stepped, before its tree is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Text.hpp"
#include "rules/ComfortLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;

namespace {
// Every shown text under `root` that does not fit its rect, by path; and the largest size drawn.
void check(engine::SceneNode& n, const std::string& path, std::vector<std::string>& overflowing,
           int& largest) {
    // An inactive node ends the walk for its whole subtree, so texts on a closed panel or an
    // unselected page are not measured.
    if (!n.activeInHierarchy()) return;
    std::string here = path + "/" + n.name;
    if (auto* t = n.getComponent<engine::Text>(); t && !t->text.empty())
        if (auto fit = t->fit()) {
            if (fit->overflow) overflowing.push_back(here + " \"" + t->text + "\"");
            largest = std::max(largest, fit->pixelSize);
        }
    for (auto& ch : n.children()) check(*ch, here, overflowing, largest);
}
}  // namespace

// At every text size the HUD, the shop and both pages of the settings show each text whole.
TEST(TextScaleTest, TheHudShopAndSettingsFitTheirTextsAtEverySize) {
    int largestAtOne = 0;
    // 1.0 has to come first: its largest size is the baseline that 1.25 and 1.5 are compared with.
    for (float scale : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(scale);
        GameHarness h;
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        ASSERT_TRUE(engine::Keyboard::injectKey("Escape"));  // past the carousel
        h.step();
        DatabaseManager* db = DatabaseManager::i();
        db->playerData->level = 9;
        db->playerData->gold = 2.5e5;
        db->userConfigData->textScale = scale;
        db->userConfigData->showLevels = true;
        ComfortLogic::apply();
        h.advance(1.2);

        auto* shop = h.scene().findObjectOfType<UIModule::UIAnimalShopCanvas>(true);
        auto* settings = h.scene().findObjectOfType<UISettingCanvas>(true);
        ASSERT_TRUE(shop && settings);
        std::vector<std::string> overflowing;
        int largest = 0;
        check(*h.find("UIManager"), "", overflowing, largest);
        shop->show();
        h.advance(0.5);
        check(*shop->node(), "", overflowing, largest);
        shop->hide();
        h.advance(0.5);
        settings->show();
        h.step();
        check(*settings->node(), "", overflowing, largest);
        // The handler gets a free-standing node that carries the button's name; it is not part of
        // the scene.
        engine::SceneNode comfort("ComfortButton");
        settings->onClickButton(&comfort);
        h.step();
        check(*settings->node(), "", overflowing, largest);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(overflowing.empty()) << overflowing.front();
        if (scale == 1.0f)
            largestAtOne = largest;
        else
            EXPECT_GT(largest, largestAtOne) << "the texts grew";
    }
}
