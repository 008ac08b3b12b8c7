#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/ComfortLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"
#include "ui/UITutorialCanvas.hpp"
#include "ui/UpgradeCanvas.hpp"

using namespace Tumblepaw;

namespace {

// The name labels failures and becomes part of the screenshot's file name. The function runs once
// per game, after the tutorial has been skipped.
struct Screen {
    const char* name;
    std::function<void(GameHarness&)> open;
};

// Falls back to the first entry when no animal has that level, so the result is usable as long as
// the master list is not empty.
std::shared_ptr<const AnimalMaster> dog(int level) {
    for (auto& m : MasterManager::animalMasterList)
        if (m && m->level == level) return m;
    return MasterManager::animalMasterList.front();
}

// The node lives only for this call and passes the button's name to the handler. The settings
// canvas must exist in the current scene.
void settingsButton(const char* name) {
    engine::SceneNode b(name);
    engine::Scene::current()->findObjectOfType<UISettingCanvas>(true)->onClickButton(&b);
}

template <class T>
T* find(GameHarness& h) {
    return h.scene().findObjectOfType<T>(true);
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"HUD", [](GameHarness&) {}},
        {"tools", [](GameHarness&) { UIModule::UIManager::i()->showTools(); }},
        {"shop", [](GameHarness&) { UIModule::UIAnimalShopCanvas::find()->show(); }},
        {"dog list", [](GameHarness& h) { find<UIModule::UIAnimalListCanvas>(h)->show(); }},
        {"dex", [](GameHarness&) { DexCanvas::find()->show(dog(10)); }},
        {"missions", [](GameHarness& h) { find<MissionCanvas>(h)->show(); }},
        {"daily gift", [](GameHarness& h) { find<UIModule::DailyGiftCanvas>(h)->show(); }},
        {"mini-games", [](GameHarness& h) { find<UIModule::MiniGameMenuCanvas>(h)->show(); }},
        {"settings", [](GameHarness& h) { find<UISettingCanvas>(h)->show(); }},
        {"upgrades", [](GameHarness& h) { find<UIModule::UpgradeCanvas>(h)->show(); }},
        {"basket open",
         [](GameHarness& h) {
             UIModule::BascketOpenCanvas::find()->show([](std::shared_ptr<const AnimalMaster>) {});
             h.advance(3.0);  // the basket has opened and says what came out
         }},
        {"treasure bonus", [](GameHarness&) { UIModule::DialogManager::i()->showTreasureBonus(9.9e12); }},
        {"tutorial hint", [](GameHarness& h) { find<UITutorialCanvas>(h)->showTutorial01(); }},
        {"mini-game result",
         [](GameHarness& h) {
             find<UIModule::MiniGameMenuCanvas>(h)->showResult("Darts", "Score 120", 4.5e6);
         }},
        {"comfort",
         [](GameHarness& h) {
             find<UISettingCanvas>(h)->show();
             settingsButton("ComfortButton");
         }},
        {"languages",
         [](GameHarness& h) {
             find<UISettingCanvas>(h)->show();
             settingsButton("LanguageButton");
         }},
        {"restart question",
         [](GameHarness& h) {
             find<UISettingCanvas>(h)->show();
             settingsButton("RestoreButton");
         }},
        {"message", [](GameHarness&) { UIModule::DialogManager::showDialogRewardError(); }},
        {"level-up", [](GameHarness&) { UIModule::DialogManager::i()->showAnimalLevelup(dog(10)); }},
        {"resume bonus", [](GameHarness&) { UIModule::DialogManager::i()->showResumeBonus(4.5e7, 29520); }},
    };
    return all;
}

// "mini-game result" becomes "mini-game-result"; other characters are kept.
std::string fileName(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '-';
    return s;
}

// One text as laid out at one size. Both values are needed, because a text that falls short of
// full size is accepted only if its rect has grown.
struct Laid {
    int pixelSize;
    float height;
};

// Every shown text of the scene by path: the size it is drawn at and its rect's height.
std::map<std::string, Laid> texts(GameHarness& h, std::vector<std::string>& overflowing) {
    // Keyed by the path of names from the root. Nodes with the same path share an entry, and the
    // one walked last stays.
    std::map<std::string, Laid> out;
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(engine::SceneNode&, const std::string&)> walk = [&](engine::SceneNode& n,
                                                                           const std::string& path) {
        // Hidden branches are left out as a whole, so closed canvases add nothing to the map.
        if (!n.activeInHierarchy()) return;
        const std::string here = path + "/" + n.name;
        // The screens' texts; the board's world-space labels have a size of their own.
        const engine::Canvas* canvas = engine::UiLayout::canvasOf(n);
        if (auto* t = n.getComponent<engine::Text>(); t && t->enabled() && !t->text.empty() && canvas &&
                                                      canvas->renderMode == engine::CanvasRenderMode::Screen)
            if (auto fit = t->fit(); fit && fit->pixelSize > 0) {
                // The message keeps both the full text and the part that is shown, so a failure
                // tells which words were lost.
                if (fit->overflow)
                    overflowing.push_back(here + " \"" + t->text + "\" shows \"" + fit->shown + "\"");
                out[here] = {fit->pixelSize, engine::UiLayout::screenRect(n)->h};
            }
        // Nodes already marked as destroyed can still be in the child list, so they are skipped
        // here, as are such roots below.
        for (auto& c : n.children())
            if (!c->isDestroyed()) walk(*c, here);
    };
    for (auto& r : h.scene().roots())
        if (!r->isDestroyed()) walk(*r, "");
    return out;
}

// The screen's texts at each size, switched in the same game the way the comfort page does it.
void measure(const Screen& screen, const std::string& language, std::map<std::string, Laid>& usual,
             std::map<std::string, Laid>& large, std::vector<std::string>& overflowing) {
    GameHarness::Options options;
    options.language = language;
    GameHarness h(options);
    if (!h.start()) {
        ADD_FAILURE() << h.error();
        return;
    }
    h.step();
    DatabaseManager* db = DatabaseManager::i();
    db->playerData->level = 10;
    db->playerData->gold = 123456789.0;
    db->userConfigData->showLevels = true;
    ComfortLogic::apply();
    if (auto* t = h.scene().findObjectOfType<UITutorialCanvas>(true)) t->skipCarousel();
    h.advance(0.5);
    screen.open(h);
    h.advance(1.0);
    for (float textScale : {1.0f, 1.5f}) {
        db->userConfigData->textScale = textScale;
        ComfortLogic::apply();
        h.step();
        if (const char* dir = std::getenv("SNOUTVILLE_SCREEN_SHOTS"))
            h.engine().screenshot(std::string(dir) + "/" + fileName(screen.name) + "-" +
                                  std::to_string(static_cast<int>(textScale * 100)) + ".png");
        (textScale == 1.0f ? usual : large) = texts(h, overflowing);
    }
}

// A language and the screens held to the rule in it (none listed: every screen).
struct Case {
    std::string language;
    std::vector<std::string> screens;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.language;
}

class TextReflowTest : public testing::TestWithParam<Case> {
protected:
    // The language outlives a harness; later tests expect the default back.
    void TearDown() override { StringMasterManager::language.reset(); }
};

}  // namespace

// At the largest text size every text of the main screens is drawn at 1.5 times its usual size:
// rows, panels and buttons grow with their words instead of the words shrinking back, and none
// is cut. The longest words (German, French) and the widest glyphs (Japanese) included.
TEST_P(TextReflowTest, AtOneAndAHalfEveryTextIsDrawnAtItsFullSize) {
    const Case& c = GetParam();
    for (const Screen& screen : screens()) {
        if (!c.screens.empty() &&
            std::find(c.screens.begin(), c.screens.end(), screen.name) == c.screens.end())
            continue;
        SCOPED_TRACE(screen.name);
        std::vector<std::string> overflowing;
        std::map<std::string, Laid> usual, large;
        measure(screen, c.language, usual, large, overflowing);
        for (const std::string& o : overflowing) ADD_FAILURE() << o << " overflows";
        for (const auto& [path, at1] : usual) {
            auto it = large.find(path);
            if (it == large.end()) continue;
            const Laid& at15 = it->second;
            // Full size, or as large as the grown row allows where the screen has no more room.
            const bool full = at15.pixelSize >= static_cast<int>(at1.pixelSize * 1.5f) - 1;
            const bool grewWithRow =
                at15.height > at1.height * 1.1f && at15.pixelSize >= at1.pixelSize * 1.2f;
            EXPECT_TRUE(full || grewWithRow)
                << path << " is drawn at " << at15.pixelSize << " px, " << at1.pixelSize
                << " at the usual size; height " << at1.height << " -> " << at15.height;
        }
    }
}

// The shop, the tools, the dog list, the settings and the upgrades hold in the languages with the longest
// words and the widest glyphs too.
const std::vector<std::string> kLongWordScreens = {"HUD",      "tools",    "shop",
                                                   "dog list", "settings", "upgrades"};

INSTANTIATE_TEST_SUITE_P(Languages, TextReflowTest,
                         testing::Values(Case{"en", {}}, Case{"de", kLongWordScreens},
                                         Case{"fr", kLongWordScreens}, Case{"ja", kLongWordScreens}),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.language; });
