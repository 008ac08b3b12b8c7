/*
 * Plays each roulette to its result in three window sizes and checks that the result panel doesn't
 * cover the game's title banner. Each combination starts its own harness, since the size is fixed
 * at start. A table gives every game a function that plays a round and returns its root node, and
 * the test then finds panel and banner under that root by the same paths. What is compared is the
 * full drawn area of both, children included, because parts such as the panel's own banner may
 * stick out beyond its frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "core/DatabaseManager.hpp"
#include "minigame/GoldRouletteManager.hpp"
#include "minigame/RouletteManager.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/KeyboardShortcuts.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;
using engine::Rect;
using engine::SceneNode;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

// The smallest rectangle holding both. For 10x10 areas at (0, 0) and (20, 5) it starts at (0, 0)
// and measures 30x15.
Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// A node and everything shown under it, in screen pixels.
Rect drawnArea(SceneNode& n) {
    Rect r = engine::UiLayout::screenRect(n).value_or(Rect{});
    // Hidden children add nothing, and neither does anything below them, nor below a child without
    // a rectangle of its own.
    for (auto& c : n.children())
        if (c->activeInHierarchy() && c->rect) r = unite(r, drawnArea(*c));
    return r;
}

// Steps up to 600 frames until the button can be used, then clicks the node itself, so no screen
// position is needed whatever the window size.
void pressWhenReady(GameHarness& h, SceneNode* button) {
    ASSERT_NE(button, nullptr);
    auto* b = button->getComponent<engine::Button>();
    for (int i = 0; i < 600 && !b->isInteractable(); ++i) h.step();
    ASSERT_TRUE(b->isInteractable());
    KeyboardShortcuts::click(*button);
}

struct Game {
    const char* name;
    // Plays a round to its result and returns the game's root.
    std::function<SceneNode*(GameHarness&)> playToResult;
};

const Game kGames[] = {
    {"roulette",
     [](GameHarness& h) {
         auto* game = MiniGame::RouletteManager::i();
         // The result handler does nothing, since only the place of the panel matters here.
         game->showGame([](const MiniGame::RouletteManager::Result&) {});
         pressWhenReady(h, game->node()->find("Canvas/StopButton"));
         for (int i = 0; i < 1200 && !game->hasFinished; ++i) h.step();
         return game->node();
     }},
    {"gold roulette",
     [](GameHarness& h) {
         auto* game = MiniGame::GoldRouletteManager::i();
         game->showGame([](const MiniGame::GoldRouletteManager::Result&) {});
         pressWhenReady(h, game->node()->find("Canvas/StopButton"));
         for (int i = 0; i < 1200 && !game->hasFinished; ++i) h.step();
         return game->node();
     }},
};

}  // namespace

// A round's result panel, its own banner included, stands clear of the game's title banner on
// phones and in a landscape window.
TEST(ResultPanelPlaceTest, ResultPanelsStayClearOfTheGamesTitleBanner) {
    for (const Game& g : kGames)
        for (auto [w, hgt] : {std::pair{540, 960}, {400, 1000}, {1280, 800}}) {
            SCOPED_TRACE(std::string(g.name) + " " + std::to_string(w) + "x" + std::to_string(hgt));
            GameHarness h({.width = w, .height = hgt});
            ASSERT_TRUE(h.start()) << h.error();
            h.step(2);
            // Has to be set before the round starts: showGame looks at what the shop sells, and
            // with nothing to sell it ends without a result.
            DatabaseManager::i()->playerData->level = 12;  // the shop sells dogs: the roulette plays
            SceneNode* root = g.playToResult(h);
            ASSERT_NE(root, nullptr);
            h.advance(1.5);  // the panel has popped in
            SceneNode* panel = root->find("ResultCanvas/Wrapper/ResultFrame");
            SceneNode* banner = root->find("Canvas/Frame/Title");
            ASSERT_TRUE(panel && panel->activeInHierarchy());
            ASSERT_TRUE(banner && banner->activeInHierarchy());
            // Measured only now, because during the pop-in the panel's area would still be
            // changing.
            const Rect p = drawnArea(*panel), b = drawnArea(*banner);
            EXPECT_FALSE(overlap(p, b))
                << "panel " << p.y << ".." << p.yMax() << ", banner " << b.y << ".." << b.yMax();
        }
}
