/*
 * Compares how a control looks in its usual and its marked state with colour left out, so that a
 * state told by colour alone fails. Each entry of cases() prepares the data, opens a screen and
 * returns one control. The test runs an entry twice, each time in a new game, and lookOf() turns
 * the control's node tree into a Look made of plain strings. The two Looks must then differ in
 * outline, shown parts or words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/AnimalData.hpp"
#include "core/DatabaseManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/ComfortLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UISettingCanvas.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace Tumblepaw;

namespace {

// What a control shows apart from its colours: the outline of its picture (an SVG with every
// colour taken out; another picture file otherwise), which of its parts are shown, their fill
// and their words.
struct Look {
    // Filled from the control's own Image only; pictures of its children count through parts.
    std::string shape;
    std::vector<std::string> parts;
    std::vector<std::string> words;
    // The test's EXPECT_NE relies on this too, since C++20 derives != from it. A difference in one
    // member is enough.
    bool operator==(const Look&) const = default;
};

// GoogleTest finds this by its name and argument type when a check fails. Only the length of the
// shape is printed, as the SVG text would drown the message.
void PrintTo(const Look& l, std::ostream* os) {
    *os << "{parts:";
    for (const auto& p : l.parts) *os << " " << p;
    *os << "; words:";
    for (const auto& w : l.words) *os << " " << w;
    *os << "; shape of " << l.shape.size() << " characters}";
}

// With no SVG of that name the sprite name itself is returned, so two different names still count
// as different shapes.
std::string shapeOf(const std::string& sprite) {
    std::ifstream in(std::string(SNOUTVILLE_SOURCE_ASSETS) + "/" + sprite + ".svg");
    if (!in) return sprite;
    std::stringstream s;
    s << in.rdbuf();
    // Cuts out # followed by six to eight hex digits, and the two opacity attributes:
    // fill="#FFAA00" becomes fill="", the same as for any other colour written that way. Short
    // forms such as #FFF and colour names stay in the text and count as shape.
    static const std::regex colour(R"(#[0-9A-Fa-f]{6,8}|(fill|stroke)-opacity="[0-9.]+")");
    return std::regex_replace(s.str(), colour, "");
}

// Walks the tree depth first and appends in child order, so both runs list the same parts in the
// same order. The control itself has the empty path, and its children start with a slash.
void collect(const engine::SceneNode& n, const std::string& path, Look& out) {
    // An inactive node ends the walk for its whole subtree.
    if (!n.activeInHierarchy()) return;
    // A part faded out entirely (a toggle's unticked mark) is not shown.
    if (auto* img = n.getComponent<engine::Image>(); img && img->enabled() && img->drawColor().a > 0) {
        out.parts.push_back(path + "@" + std::to_string(img->fillAmount));
        if (path.empty()) out.shape = shapeOf(img->sprite);
    }
    if (auto* t = n.getComponent<engine::Text>(); t && t->enabled())
        out.words.push_back(path + ":" + t->text);
    for (auto& c : n.children()) collect(*c, path + "/" + c->name, out);
}

// A null control gives an empty Look, so callers that need a real one must check first.
Look lookOf(engine::SceneNode* control) {
    Look out;
    if (control) collect(*control, "", out);
    return out;
}

template <class T>
T* find(GameHarness& h) {
    return h.scene().findObjectOfType<T>(true);
}

// A temporary node with the button's name takes the place of the clicked one. It is gone when this
// function returns, so the handler can use it only during the call.
void settingsButton(GameHarness& h, const char* name) {
    engine::SceneNode b(name);
    find<UISettingCanvas>(h)->onClickButton(&b);
}

// Puts the game in the usual state or the marked one (locked, disabled, chosen) and gives the
// control that shows it.
struct Case {
    const char* what;
    std::function<engine::SceneNode*(GameHarness&, bool marked)> show;
};

// Built once and used for many games, so the entries capture nothing and take the harness of the
// current run as a parameter. Each sets its data before it opens the screen, so that the screen is
// drawn from it.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"shop: BUY without the gold",
         [](GameHarness& h, bool marked) {
             // Nothing to pay with in the marked state, and more than enough in the usual one.
             DatabaseManager::i()->playerData->gold = marked ? 0 : 1e12;
             UIModule::UIAnimalShopCanvas::find()->show();
             h.advance(0.5);
             return h.find("UIAnimalShopCanvas/Wrapper/Panel/Scroll/Content/Node1/ActionButton");
         }},
        {"shop: a row not for sale yet",
         [](GameHarness& h, bool marked) {
             // Row 7 opens at player level 11, so 10 is the last level at which it is still
             // locked. This overrides the level the test has set.
             DatabaseManager::i()->playerData->level = marked ? 10 : 11;
             UIModule::UIAnimalShopCanvas::find()->show();
             h.advance(0.5);
             return h.find("UIAnimalShopCanvas/Wrapper/Panel/Scroll/Content/Node7");
         }},
        {"dog list: a level with no dog on the island",
         [](GameHarness& h, bool marked) {
             // Removes the level 1 animals from the saved data, so row 1 of the list has none to
             // show. The cast leaves baskets and animals of other levels alone.
             auto& items = DatabaseManager::i()->boxItemDataList;
             if (marked)
                 items.erase(std::remove_if(items.begin(), items.end(),
                                            [](const auto& item) {
                                                auto* a = dynamic_cast<const AnimalData*>(item.get());
                                                return a && a->level == 1;
                                            }),
                             items.end());
             find<UIModule::UIAnimalListCanvas>(h)->show();
             h.advance(0.5);
             return h.find("UIAnimalListCanvas/Wrapper/Window/Scroll/Content/Node1");
         }},
        {"comfort: a text size not chosen",
         [](GameHarness& h, bool marked) {
             // The control looked at is the 150 button, so 1.5 makes it the chosen one and 1.0
             // leaves it unchosen.
             DatabaseManager::i()->userConfigData->textScale = marked ? 1.0f : 1.5f;
             find<UISettingCanvas>(h)->show();
             settingsButton(h, "ComfortButton");
             h.step();
             return h.find("UISettingCanvas/Wrapper/ComfortPanel/TextSizeChoice/TextSize150");
         }},
        {"comfort: a switch turned off",
         [](GameHarness& h, bool marked) {
             // The mark is the switch being off, hence the negation.
             DatabaseManager::i()->userConfigData->tapToMove = !marked;
             find<UISettingCanvas>(h)->show();
             settingsButton(h, "ComfortButton");
             h.step();
             return h.find("UISettingCanvas/Wrapper/ComfortPanel/TapToMove/Toggle");
         }},
        {"missions: GET before the target",
         [](GameHarness& h, bool marked) {
             DatabaseManager::i()->playerData->level = marked ? 1 : 10;
             // The progress is set along with the level, so the mission and the player data agree
             // on 1 or 10.
             MissionLogic::getMissionData(MissionCategory::LV)->progress = marked ? 1 : 10;
             find<MissionCanvas>(h)->show();
             h.advance(0.5);
             return h.find("MissionCanvas/Wrapper/ItemMenuPanel/ScrollView/Content/Node2/ActionButton");
         }},
        {"daily gift: claimed today",
         [](GameHarness& h, bool marked) {
             // Claimed before the canvas opens, so it is drawn with today's gift already taken.
             if (marked) DailyGiftLogic::claim();
             find<UIModule::DailyGiftCanvas>(h)->show();
             h.advance(0.5);
             return h.find("DailyGiftCanvas/Wrapper/Panel/ClaimButton");
         }},
        {"mini-games: a game resting",
         [](GameHarness& h, bool marked) {
             // Starting a darts game puts it to rest, and the menu opened afterwards shows that on
             // its button.
             if (marked) MiniGamePrize::start(MiniGamePrize::Game::DARTS);
             find<UIModule::MiniGameMenuCanvas>(h)->show();
             h.advance(0.5);
             return h.find("MiniGameMenuCanvas/Wrapper/Panel/DartsButton");
         }},
    };
    return all;
}

}  // namespace

// Locked, disabled and chosen controls differ from their usual look by more than colour: a
// mark, a word or the outline of the button itself.
TEST(StateCueTest, EveryMarkedStateShowsMoreThanAColour) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // Indexed by the bool: 0 is the usual look, 1 the marked one.
        Look looks[2];
        for (bool marked : {false, true}) {
            // A new game for each state, so gold, claims or erased animals from one run do not
            // carry over. The Look kept in the array holds only strings and outlives the game.
            GameHarness h;
            ASSERT_TRUE(h.start()) << h.error();
            h.step();
            // A common starting point, set before show() because some entries replace it.
            DatabaseManager::i()->playerData->level = 10;
            if (auto* t = find<UITutorialCanvas>(h)) t->skipCarousel();
            h.advance(0.5);
            engine::SceneNode* control = c.show(h, marked);
            // Without this check a path that matches in only one state would give one empty Look,
            // and the comparison would pass for the wrong reason.
            ASSERT_NE(control, nullptr);
            looks[marked] = lookOf(control);
        }
        EXPECT_NE(looks[0], looks[1]);
    }
}
