/*
 * Plays the game with no person at the controls: it runs engine frames, injects mouse input and
 * picks each move from the saved records and the scene. play() alternates full turns of act() with
 * speed taps or plain frames. Taps, drags and waits all go through frame(), the one place where
 * simulated time, the wall clock and the samples move on. Moves press window points measured from
 * the top left, so act() clears covering screens first; otherwise a press would land on whatever
 * lies on top. The records are read here to decide, and changed by the game in answer to the
 * input.
 */
#include "sim/Bot.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/AnimalData.hpp"
#include "core/BasketData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/PlayerData.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "minigame/MiniGameMenuCanvas.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiHitTest.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/UpgradeLogic.hpp"
#include "services/DummyAdCanvas.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/DialogCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIAnimalShopNode.hpp"
#include "ui/UIManager.hpp"
#include "ui/UpgradeCanvas.hpp"

namespace sim {

using Tumblepaw::AnimalData;
using Tumblepaw::BasketData;
using Tumblepaw::DatabaseManager;

namespace {

void collectActive(engine::SceneNode& node, std::string_view name, std::vector<engine::SceneNode*>& out) {
    if (!node.activeInHierarchy()) return;
    if (node.name == name) out.push_back(&node);
    for (const auto& c : node.children()) collectActive(*c, name, out);
}

std::vector<engine::SceneNode*> activeNodes(engine::Scene& scene, std::string_view name) {
    std::vector<engine::SceneNode*> out;
    for (const auto& r : scene.roots()) collectActive(*r, name, out);
    return out;
}

// A node without a Button counts as pressable while active; null gives false, so callers can pass
// the result of a find straight in.
bool pressable(engine::SceneNode* node) {
    if (!node || !node->activeInHierarchy()) return false;
    auto* b = node->getComponent<engine::Button>();
    return !b || b->isInteractable();
}

// Whether a press at the node's centre reaches it, or whether another screen lies on top.
bool onTop(engine::SceneNode* node) {
    if (!node || !node->rect) return true;
    auto r = engine::UiLayout::screenRectTopLeft(*node);
    if (!r) return false;
    const engine::Vec2 at{(*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2};
    auto hits = engine::UiHitTest::raycastAll(engine::Screen::fromTopLeft(at));
    // The front hit is taken as the topmost. Walking up from it lets a button pass when its own
    // label or icon takes the press.
    if (hits.empty()) return false;
    for (engine::SceneNode* n = hits.front().node; n; n = n->parent())
        if (n == node) return true;
    return false;
}

// Walks up to the root, so a button at any depth inside a shop row is recognised; overlayButton
// uses this to leave the rows' own video buttons alone.
bool inShopRow(engine::SceneNode* n) {
    for (; n; n = n->parent())
        if (n->getComponent<Tumblepaw::UIModule::UIAnimalShopNode>()) return true;
    return false;
}

// Whether a press at this window point would reach the board: inside the window and not on
// the HUD (graphics tagged to let presses through, as the board camera treats them, don't count).
bool onBoard(engine::Vec2 at) {
    const float margin = 8;
    if (at.x < margin || at.y < margin || at.x > engine::Screen::width() - margin ||
        at.y > engine::Screen::height() - margin)
        return false;
    for (const engine::UiHit& hit : engine::UiHitTest::raycastAll(engine::Screen::fromTopLeft(at)))
        if (hit.node && hit.node->tag != "NoUI" && hit.node->tag != "Ticker") return false;
    return true;
}

// Whether a press here lands on a board object (an item, a building, a closed tile), which takes
// the press instead of the camera. Buildings reach well beyond their tile.
bool pressHitsBoardObject(engine::Camera& camera, engine::Vec2 at) {
    engine::Vec2 screen = engine::Screen::fromTopLeft(at);
    engine::Vec3 world = camera.screenToWorldPoint({screen.x, screen.y, 0});
    return engine::Physics2D::overlapPoint(world.xy()) != nullptr;
}

bool hasFreeTile() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    for (const auto& b : db->boxDataList)
        if (b->boxType == Tumblepaw::BoxType::BLANK) return true;
    return false;
}

}  // namespace

Bot::Bot(engine::Engine& engine, Strategy strategy, float dt, uint64_t seed)
    : engine_(engine), strategy_(std::move(strategy)), dt_(dt), rng_(seed) {}

void Bot::frame() {
    // Moved before the engine's frame so the game sees the new wall clock in it. The saved booster
    // windows run on that clock and would not keep pace with simulated time otherwise.
    engine::Clock::addOffsetSeconds(dt_);
    engine_.frame(dt_);
    time_ += dt_;
    if (Tumblepaw::ToolLogic::isDoubleMode()) lastDouble_ = time_;
    if (time_ >= nextSample_) {
        sample();
        nextSample_ += sampleEvery;
    }
}

void Bot::wait(double seconds) {
    // Whole frames only, rounded up: 0.6 s at a dt of 0.25 runs 3 frames, which is 0.75 s. The
    // 1e-9 keeps rounding in the sum from adding one more.
    for (double t = 0; t < seconds - 1e-9 && !done(); t += dt_) frame();
}

// Press and release fall in separate frames, so a tap costs two frames and the game sees the
// button held in the first.
void Bot::tap(engine::Vec2 at) {
    engine::Input::injectMouseMove(at.x, at.y);
    engine::Input::injectMouseDown(at.x, at.y);
    frame();
    engine::Input::injectMouseUp(at.x, at.y);
    frame();
}

void Bot::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    engine::Input::injectMouseMove(from.x, from.y);
    engine::Input::injectMouseDown(from.x, from.y);
    frame();
    // At least one move, rounded up: 0.3 s at a dt of 0.25 is 1.2, so 2 moves. With the frames for
    // press and release that makes 4.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / dt_ - 1e-9)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        engine::Input::injectMouseMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        frame();
    }
    engine::Input::injectMouseUp(to.x, to.y);
    frame();
}

std::optional<engine::Vec2> Bot::worldToWindow(engine::Vec2 world) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return engine::Screen::toTopLeft(camera->worldToScreenPoint({world.x, world.y, 0}).xy());
}

// UI nodes give the middle of their laid-out rectangle; nodes without a rect stand in the world
// and go through the camera. An inactive node has no centre.
std::optional<engine::Vec2> Bot::nodeCenter(engine::SceneNode* node) const {
    if (!node || !node->activeInHierarchy()) return std::nullopt;
    if (node->rect) {
        auto r = engine::UiLayout::screenRectTopLeft(*node);
        if (!r) return std::nullopt;
        return engine::Vec2{(*r)[0] + (*r)[2] / 2, (*r)[1] + (*r)[3] / 2};
    }
    engine::Vec3 p = node->position();
    return worldToWindow({p.x, p.y});
}

// True means a press was made at the node's centre, not that the node received it; callers that
// care check pressable or onTop first.
bool Bot::tapNode(engine::SceneNode* node) {
    auto at = nodeCenter(node);
    if (!at) return false;
    tap(*at);
    return true;
}

std::optional<engine::Vec2> Bot::tileWindowPosition(int boxMasterId) const {
    for (const auto& m : Tumblepaw::MasterManager::boxMasterList)
        if (m->boxMasterId == boxMasterId) return worldToWindow(m->worldPosition);
    return std::nullopt;
}

std::optional<engine::Vec2> Bot::reachableTile(int boxMasterId) const {
    auto at = tileWindowPosition(boxMasterId);
    if (at && onBoard(*at)) return at;
    return std::nullopt;
}

// Drags the board so that the target moves toward the window's centre, one stroke per call. False
// when there is no camera or database, the target is within a pixel of the centre, no clear start
// is found or the camera stayed put; bringIntoView then gives up instead of repeating a useless
// stroke.
bool Bot::panToward(engine::Vec2 target) {
    DatabaseManager* db = DatabaseManager::i();
    engine::Camera* camera = engine::Camera::main();
    if (!db || !camera) return false;
    // Presses must start on empty ground, clear of every animal, basket and building.
    std::vector<engine::Vec2> items;
    for (const auto& item : db->boxItemDataList)
        if (auto at = tileWindowPosition(item->boxMasterId)) items.push_back(*at);
    // The smallest distance on screen between two tiles makes the clearance below follow the zoom.
    // With fewer than two tiles projected it falls back to 60 pixels.
    float spacing = 1e9f;
    for (const auto& m : Tumblepaw::MasterManager::boxMasterList)
        for (const auto& n : Tumblepaw::MasterManager::boxMasterList) {
            if (m == n) continue;
            auto a = worldToWindow(m->worldPosition), b = worldToWindow(n->worldPosition);
            if (a && b) spacing = std::min(spacing, std::hypot(a->x - b->x, a->y - b->y));
        }
    if (spacing > 1e8f) spacing = 60;
    engine::Vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    engine::Vec2 move{centre.x - target.x, centre.y - target.y};
    float length = std::hypot(move.x, move.y);
    if (length < 1) return false;
    // Short strokes, so both ends stay inside the window.
    float limit = std::min(engine::Screen::width(), engine::Screen::height()) * 0.3f;
    // In a 400 by 800 window the limit is 120: a target at (200, 700) asks for a move of (0,
    // -300), which is cut to (0, -120). bringIntoView repeats the stroke for the rest.
    if (length > limit) move = {move.x * limit / length, move.y * limit / length};
    std::optional<engine::Vec2> start;
    float bestDistance = 1e9f;
    // Tries an 11 by 23 grid of start points and keeps the clear one nearest the centre. The start
    // must be on open board, while the end only has to stay inside the window.
    for (int gy = 1; gy < 24; ++gy)
        for (int gx = 1; gx < 12; ++gx) {
            engine::Vec2 p{engine::Screen::width() * gx / 12.0f, engine::Screen::height() * gy / 24.0f};
            engine::Vec2 end{p.x + move.x, p.y + move.y};
            if (!onBoard(p) || end.x < 0 || end.y < 0 || end.x > engine::Screen::width() ||
                end.y > engine::Screen::height())
                continue;
            bool clear = !pressHitsBoardObject(*camera, p);
            for (const auto& it : items) clear = clear && std::hypot(it.x - p.x, it.y - p.y) > spacing * 0.7f;
            float d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (clear && d < bestDistance) {
                bestDistance = d;
                start = p;
            }
        }
    if (!start) return false;
    engine::Vec3 before = camera->node()->position();
    drag(*start, {start->x + move.x, start->y + move.y}, 0.3);
    wait(0.2);
    engine::Vec3 after = camera->node()->position();
    return std::fabs(after.x - before.x) + std::fabs(after.y - before.y) > 1e-4f;
}

// Looks, then pans, up to six times. An unknown tile id fails at once and an empty list succeeds.
// Positions are read afresh on each turn because the last stroke moved the board.
bool Bot::bringIntoView(const std::vector<int>& boxMasterIds) {
    for (int attempt = 0; attempt < 6 && !done(); ++attempt) {
        std::optional<engine::Vec2> missing;
        engine::Vec2 sum{0, 0};
        int count = 0;
        for (int id : boxMasterIds) {
            auto at = tileWindowPosition(id);
            if (!at) return false;
            if (!onBoard(*at)) missing = at;
            sum = {sum.x + at->x, sum.y + at->y};
            ++count;
        }
        if (!missing) return true;
        // Aim at the middle of the group so a pair far apart still fits.
        if (!panToward({sum.x / count, sum.y / count})) return false;
    }
    return false;
}

void Bot::sample() {
    DatabaseManager* db = DatabaseManager::i();
    Sample s;
    s.time = std::round(time_ * 10) / 10;
    if (db && db->playerData) {
        s.playerLevel = db->playerData->level;
        s.gold = db->playerData->gold;
    }
    if (db && db->mapData) s.mapLevel = db->mapData->level;
    s.income = Tumblepaw::GoldLogic::getEarnGoldSeconds() * (Tumblepaw::ToolLogic::isDoubleMode() ? 2 : 1);
    s.purchases = purchases_;
    s.restarts = restarts_;
    if (db && db->userToolData)
        s.upgrades = db->userToolData->spawnLevel + db->userToolData->spawnSpeed + db->userToolData->gitfRate;
    samples_.push_back(s);
}

// Runs the session in turns: a full act when it is due, otherwise speed taps or one plain frame.
// nextAct_ counts from the end of an act, since an act can itself take many simulated seconds.
void Bot::play(double seconds, const std::function<void(double, const Sample&)>& progress) {
    end_ = time_ + seconds;
    // Once a session, after the first minute (the board and the rewards come first).
    miniGamesDue_ = true;
    miniGamesAt_ = time_ + std::min(60.0, seconds / 4);
    // A session of 3600 s reports every 180 s; one of 600 s would come to 30 and is held to 60.
    double nextReport = time_ + std::max(60.0, seconds / 20);
    sample();
    nextSample_ = time_ + sampleEvery;
    while (!done()) {
        if (time_ >= nextAct_) {
            act();
            nextAct_ = time_ + strategy_.actEvery;
        } else if (strategy_.speedTapsPerSecond > 0) {
            speedTaps();
        } else {
            frame();
        }
        if (progress && time_ >= nextReport) {
            progress(std::min(1.0, 1 - (end_ - time_) / seconds), samples_.back());
            nextReport += std::max(60.0, seconds / 20);
        }
    }
    sample();
}

// Picks the one button to press next to get the screen clear. Null with busy set means something
// is up that must run on; null without it means nothing is in the way. Screens are tried from the
// top down, ads first, since a press meant for a lower one would land on what covers it.
engine::SceneNode* Bot::overlayButton(bool& busy) {
    busy = false;
    engine::Scene& scene = engine_.scene();
    // A video or an interstitial covers everything: close it once its countdown has run out.
    for (auto* ad : scene.findObjectsOfType<QuillonAD::DummyAdCanvas>()) {
        if (!ad->isActive) continue;
        // Closing early would report a reward video as skipped and lose the reward; an
        // interstitial is waited out the same way.
        if (ad->time < ad->timeMax) {
            busy = true;
            return nullptr;
        }
        if (engine::Button* b = ad->button.get()) return b->node();
    }
    // A message dialog: take the video when this player watches videos, else the last answer.
    for (auto* d : scene.findObjectsOfType<Tumblepaw::UIModule::DialogCanvas>()) {
        engine::SceneNode* w = d->wrapper.get();
        if (!w || !w->activeInHierarchy()) continue;
        std::vector<engine::SceneNode*> buttons;
        for (auto* list : activeNodes(scene, "VButtons"))
            for (const auto& c : list->children())
                if (c->activeInHierarchy()) buttons.push_back(c.get());
        if (buttons.empty()) {
            busy = true;
            return nullptr;
        }
        // Buttons are matched to _buttons by position, so both lists must run in the same order.
        for (size_t i = 0; i < d->_buttons.size() && i < buttons.size(); ++i)
            if (d->_buttons[i] == Tumblepaw::UIModule::DialogCanvas::MOVIE && wantVideo_) return buttons[i];
        // The restart invitation and question: only a player who restarts at the top says yes.
        const std::string restart = StringMasterManager::get("RESTART_CONFIRM");
        if (buttons.size() >= 2 && d->_buttons.size() >= 2 && d->_buttons[1] == restart) {
            if (!strategy_.restartsAtTop) return buttons.front();
            // A danger mark on the second answer sets restarting_, which clearOverlays counts as a
            // restart once the button has been pressed.
            if (d->param.dangerButton == 1) restarting_ = true;
            return buttons[1];
        }
        return buttons.back();
    }
    // The egg: wait for the result, take one better draw when this player watches videos.
    for (auto* c : scene.findObjectsOfType<Tumblepaw::UIModule::BascketOpenCanvas>()) {
        // Its result stays up after the opening itself has finished.
        if (!c->_isShowing && !(c->wrapper && c->wrapper->activeInHierarchy())) continue;
        engine::SceneNode* root = c->wrapper.get();
        std::vector<engine::SceneNode*> closes, ups;
        if (root) {
            collectActive(*root, "CloseButton", closes);
            collectActive(*root, "UpgradeButton", ups);
        }
        // One better draw per egg. The flag falls back to false only when no egg is showing; a
        // running ad returns further up, so it holds through the video.
        if (strategy_.bonusVideos && !upgradedBasket_ && !ups.empty() && pressable(ups[0])) {
            upgradedBasket_ = true;
            return ups[0];
        }
        if (!closes.empty() && pressable(closes[0])) return closes[0];
        busy = true;
        return nullptr;
    }
    upgradedBasket_ = false;
    // The bonus screens, under the egg: a return can open one beneath an egg left open.
    for (const char* bonus : {"DialogManager/ResumeBonusCanvas/Wrapper/Panel",
                              "DialogManager/TreasureBonusCanvas/Wrapper/Panel"}) {
        engine::SceneNode* panel = scene.find(bonus);
        if (!panel || !panel->activeInHierarchy()) continue;
        engine::SceneNode* movie = panel->find("MovieButton");
        if (strategy_.bonusVideos && pressable(movie) && onTop(movie)) return movie;
        engine::SceneNode* close = panel->find("CloseButton");
        if (pressable(close) && onTop(close)) return close;
    }
    if (strategy_.bonusVideos)
        for (auto* n : activeNodes(scene, "MovieButton"))
            if (pressable(n) && !inShopRow(n)) return n;
    // The daily gift's calendar: take the gift first, then close it.
    for (const char* name : {"ClaimButton", "SkipButton", "OKButton", "CloseButton"})
        for (auto* n : activeNodes(scene, name))
            if (pressable(n) && onTop(n)) return n;
    return nullptr;
}

// Presses one button at a time and looks again, as closing one screen can uncover or open another.
// False means time ran out or the session ended before the screen was seen clear, and act() then
// ends its turn early.
bool Bot::clearOverlays(double maxSeconds) {
    double until = time_ + maxSeconds;
    while (!done() && time_ < until) {
        bool busy = false;
        engine::SceneNode* button = overlayButton(busy);
        if (!button && !busy) return true;
        if (!button) {
            wait(0.25);
            continue;
        }
        // Let an opening tween settle so the button is where it will be pressed.
        wait(0.35);
        tapNode(button);
        if (restarting_) {
            restarting_ = false;
            ++restarts_;
            wait(1);
            speedButton_.reset();
            continue;
        }
        wait(0.4);
    }
    return false;
}

// Merging comes before selling, so pairs get the chance to free a tile before an animal is given
// up, and the shop comes after both because it needs a blank tile. The slower tasks have their own
// timers, counted from when they last ended.
void Bot::act() {
    if (!clearOverlays()) return;
    if (openBaskets() && !clearOverlays()) return;
    for (int i = 0; i < 40 && !done() && mergeOnce(); ++i)
        if (!clearOverlays()) return;
    sellWhenStuck();
    if (strategy_.shopEvery > 0 && time_ >= nextShop_) {
        shop();
        nextShop_ = time_ + strategy_.shopEvery;
    }
    if (strategy_.doubleVideo) watchDouble();
    if (strategy_.claimsRewards && time_ >= nextRewards_) {
        claimRewards();
        nextRewards_ = time_ + 30;
    }
    if (strategy_.playsMiniGames && miniGamesDue_ && time_ >= miniGamesAt_) {
        miniGamesDue_ = false;
        playMiniGames();
    }
    if (strategy_.buysUpgrades && time_ >= nextUpgrade_) {
        buyUpgrades();
        nextUpgrade_ = time_ + 60;
    }
}

// Plays each available game once by fixed timings: open the menu, start the entry, wait, press,
// wait for the result, clear it. A game whose button can't be pressed is skipped, while a menu
// that can't be opened ends the round.
void Bot::playMiniGames() {
    using Menu = Tumblepaw::UIModule::MiniGameMenuCanvas;
    struct Play {
        Menu::Entry entry;
        double untilStop;  // seconds from the start to the press that stops or throws
        bool stopButton;   // the press is the game's stop button, else a tap at the middle
        double untilResult;
    };
    // The roulette, for one, is stopped 4 s after its start and given 10 s to show its result;
    // darts are thrown by a tap in the middle after 0.6 s.
    const Play plays[] = {{Menu::Entry::ROULETTE, 4, true, 10},
                          {Menu::Entry::GOLD_ROULETTE, 1, true, 4},
                          {Menu::Entry::DARTS, 0.6, false, 1},
                          {Menu::Entry::BALLOON, 1.2, false, 1.5}};
    for (const Play& p : plays) {
        if (done() || !Menu::entryState(p.entry).interactable) continue;
        if (!openFromTools("MiniGameButton")) return;
        engine::SceneNode* button = engine_.scene().find(std::string("MiniGameMenuCanvas/Wrapper/Panel/") +
                                                         Menu::buttonName(p.entry));
        if (!pressable(button) || !tapNode(button)) {
            clearOverlays();
            continue;
        }
        wait(p.untilStop);
        if (p.stopButton) {
            if (engine::SceneNode* stop = engine_.scene().find("**/StopButton"); pressable(stop))
                tapNode(stop);
        } else {
            tap({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
        }
        wait(p.untilResult);
        clearOverlays();
        wait(0.5);
    }
    // The menu stays open behind the last result.
    if (engine::SceneNode* close = engine_.scene().find("MiniGameMenuCanvas/Wrapper/Panel/CloseButton");
        pressable(close))
        tapNode(close);
    wait(0.4);
    clearOverlays();
}

void Bot::buyUpgrades() {
    using Tumblepaw::UpgradeLogic;
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData) return;
    // Spare gold only: an upgrade may take half of it, the shop the rest.
    auto wanted = [db] {
        // Half the gold is the bound: the first DROP_LEVEL at 250,000 needs 500,000 in hand, the
        // second at 1,750,000 needs 3,500,000.
        for (UpgradeLogic::Kind k : UpgradeLogic::KINDS)
            if (UpgradeLogic::canBuy(k) && UpgradeLogic::price(k) <= db->playerData->gold * 0.5) return true;
        return false;
    };
    if (!wanted() || !openFromTools("UpgradeButton")) return;
    for (int i = 0; i < 10 && !done() && wanted(); ++i) {
        // The cheapest first: every level counts the same for the island.
        std::optional<UpgradeLogic::Kind> best;
        // With nothing bought yet this takes DROP_LEVEL at 250,000; its next price is 1,750,000,
        // so GIFT_RATE at 400,000 follows, then DROP_SPEED at 500,000.
        for (UpgradeLogic::Kind k : UpgradeLogic::KINDS)
            if (UpgradeLogic::canBuy(k) && (!best || UpgradeLogic::price(k) < UpgradeLogic::price(*best)))
                best = k;
        if (!best || UpgradeLogic::price(*best) > db->playerData->gold * 0.5) break;
        engine::SceneNode* row = engine_.scene().find(std::string("UpgradeCanvas/Wrapper/Panel/") +
                                                      Tumblepaw::UIModule::UpgradeCanvas::buttonName(*best));
        if (!pressable(row) || !tapNode(row)) break;
        wait(0.3);
    }
    if (engine::SceneNode* close = engine_.scene().find("UpgradeCanvas/Wrapper/Panel/CloseButton"))
        tapNode(close);
    wait(0.4);
    clearOverlays();
}

// The entry may already be showing; only otherwise is the tools button pressed and the entry
// looked up again 0.5 s later. True means the entry was pressed, not that its screen came up.
bool Bot::openFromTools(const char* entry) {
    engine::SceneNode* tools = engine_.scene().find("**/ToolsButton");
    engine::SceneNode* button = engine_.scene().find(std::string("**/") + entry);
    if (!pressable(button)) {
        if (!pressable(tools)) return false;
        tapNode(tools);
        wait(0.5);
        button = engine_.scene().find(std::string("**/") + entry);
    }
    if (!pressable(button)) return false;
    tapNode(button);
    wait(0.6);
    return true;
}

// The gift goes first and its calendar is cleared before the missions. Mission buttons are
// gathered once, and each is checked again just before its press.
void Bot::claimRewards() {
    if (Tumblepaw::DailyGiftLogic::canClaim() && openFromTools("DailyGiftButton")) clearOverlays();
    if (!Tumblepaw::MissionLogic::hasClaimable() || !openFromTools("MissionButton")) return;
    engine::SceneNode* list = engine_.scene().find("MissionCanvas/Wrapper/ItemMenuPanel/ScrollView/Content");
    std::vector<engine::SceneNode*> gets;
    if (list) collectActive(*list, "ActionButton", gets);
    for (engine::SceneNode* get : gets)
        if (pressable(get)) {
            tapNode(get);
            wait(0.3);
        }
    if (engine::SceneNode* close = engine_.scene().find("MissionCanvas/Wrapper/ItemMenuPanel/CloseButton"))
        tapNode(close);
    wait(0.3);
    // The fan closes as it opens a screen; one left open is closed again.
    auto* hud = Tumblepaw::UIModule::UIManager::i();
    if (engine::SceneNode* tools = engine_.scene().find("**/ToolsButton");
        hud && hud->toolsShowing && pressable(tools))
        tapNode(tools);
    wait(0.4);
    clearOverlays();
}

bool Bot::openBaskets() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    // Tile ids are copied first because opening a basket can change the list being read, which
    // would break a loop over it.
    std::vector<int> tiles;
    for (const auto& item : db->boxItemDataList)
        if (std::dynamic_pointer_cast<BasketData>(item)) tiles.push_back(item->boxMasterId);
    bool any = false;
    for (int id : tiles) {
        if (done() || !bringIntoView({id})) continue;
        auto at = reachableTile(id);
        if (!at) continue;
        tap(*at);
        wait(0.3);
        any = true;
        if (!clearOverlays()) return true;
    }
    return any;
}

// Makes at most one merge and returns, because a merge changes the tiles and the pairs must be
// worked out again. True means a drag was made, not that it merged; act()'s limit of 40 keeps a
// drag that does nothing from repeating without end.
bool Bot::mergeOnce() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    // Takes the last row as the highest level, so the list must be sorted by level. Animals at
    // that level are left out of the pairs.
    int maxLevel = Tumblepaw::MasterManager::animalMasterList.empty()
                       ? 0
                       : Tumblepaw::MasterManager::animalMasterList.back()->level;
    std::map<int, std::vector<int>> byLevel;
    for (const auto& item : db->boxItemDataList)
        if (auto a = std::dynamic_pointer_cast<AnimalData>(item))
            if (a->level < maxLevel) byLevel[a->level].push_back(a->boxMasterId);
    // The lowest pair first: small merges feed the bigger ones.
    for (auto& [level, tiles] : byLevel) {
        if (tiles.size() < 2) continue;
        // A pair the player can see now comes first; else the board is dragged to show one.
        std::optional<std::pair<int, int>> pair;
        // Two tiles in view are enough, whichever they are: of tiles A, B and C with B hidden, C
        // is dragged onto A and the board stays put.
        std::vector<int> seen;
        for (int id : tiles)
            if (reachableTile(id)) seen.push_back(id);
        if (seen.size() >= 2)
            pair = {seen[1], seen[0]};
        else if (bringIntoView({tiles[1], tiles[0]}))
            pair = {tiles[1], tiles[0]};
        if (!pair) continue;
        auto from = reachableTile(pair->first);
        auto to = reachableTile(pair->second);
        if (!from || !to) continue;
        drag(*from, *to, 0.2);
        wait(0.35);
        return true;
    }
    return false;
}

// Gives up the lowest animal by dragging it off the board, and only when no tile is blank. A
// basket anywhere puts this off; among equal levels the first one found goes.
bool Bot::sellWhenStuck() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || hasFreeTile()) return false;
    std::shared_ptr<AnimalData> lowest;
    for (const auto& item : db->boxItemDataList) {
        if (std::dynamic_pointer_cast<BasketData>(item)) return false;  // opening it comes first
        if (auto a = std::dynamic_pointer_cast<AnimalData>(item))
            if (!lowest || a->level < lowest->level) lowest = a;
    }
    if (!lowest || !bringIntoView({lowest->boxMasterId})) return false;
    auto from = reachableTile(lowest->boxMasterId);
    if (!from) return false;
    // The strip at the very bottom of the screen, away from every tile.
    engine::Vec2 to{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.97f};
    drag(*from, to, 0.3);
    wait(0.3);
    return true;
}

// frame() keeps setting lastDouble_ while the window runs, so doubleGap counts from the window's
// end, not from the last press.
void Bot::watchDouble() {
    if (Tumblepaw::ToolLogic::isDoubleMode() || time_ - lastDouble_ < strategy_.doubleGap) return;
    engine::SceneNode* button = engine_.scene().find("**/DoubleButton");
    if (!pressable(button)) return;
    // Makes overlayButton choose the video answer in the dialog. Clearing runs twice: the first
    // round answers the dialog, the second waits out the video and closes it.
    wantVideo_ = true;
    tapNode(button);
    wait(0.4);
    clearOverlays();
    // The video loads for a moment before it shows.
    wait(1.5);
    clearOverlays();
    wantVideo_ = strategy_.bonusVideos;
}

void Bot::speedTaps() {
    // Taps only while nothing covers the HUD; one look a second is enough.
    if (time_ >= nextTapCheck_) {
        bool busy = false;
        tapsAllowed_ = !overlayButton(busy) && !busy;
        nextTapCheck_ = time_ + 1;
        speedButton_ = tapsAllowed_ ? nodeCenter(engine_.scene().find("**/SpeedUpButton")) : std::nullopt;
    }
    // Turns the rate into credit: 4 taps a second at a dt of 0.125 add 0.5 a call, so every second
    // call taps.
    tapCredit_ += strategy_.speedTapsPerSecond * dt_;
    if (tapsAllowed_ && speedButton_ && tapCredit_ >= 1) {
        tapCredit_ -= 1;
        tap(*speedButton_);
    } else {
        // Caps what builds up while taps are blocked, so no long burst follows once the HUD is
        // clear again.
        tapCredit_ = std::min(tapCredit_, 2.0);
        frame();
    }
}

// Opens the shop only when something can be bought, makes up to five purchases and closes it.
// buyBest picks afresh each time, since gold and free tiles change with each purchase.
void Bot::shop() {
    if (!buyWanted()) return;
    engine::SceneNode* shopButton = engine_.scene().find("**/ShopButton");
    auto* canvas = Tumblepaw::UIModule::UIAnimalShopCanvas::find();
    if (!pressable(shopButton) || !canvas) return;
    tapNode(shopButton);
    wait(0.5);
    for (int i = 0; i < 5 && !done() && canvas->isShowing() && buyBest(); ++i) wait(0.3);
    engine::SceneNode* w = canvas->wrapper.get();
    std::vector<engine::SceneNode*> closes;
    if (w) collectActive(*w, "CloseButton", closes);
    if (!closes.empty()) tapNode(closes[0]);
    wait(0.5);
    clearOverlays();
}

std::shared_ptr<const Tumblepaw::AnimalMaster> Bot::bestPurchase() const {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData || !hasFreeTile()) return nullptr;
    double budget = db->playerData->gold * strategy_.spendShare;
    // Progress per gold: an animal of level L stands for 2^(L-1) level-1 animals.
    std::shared_ptr<const Tumblepaw::AnimalMaster> best;
    double bestScore = 0;
    for (const auto& m : Tumblepaw::MasterManager::animalMasterList) {
        if (!Tumblepaw::AnimalLogic::canSetShop(m->level)) continue;
        auto pad = Tumblepaw::AnimalLogic::getPlayerAnimalData(m->level);
        double price = Tumblepaw::GoldLogic::makeShopGold(m->shop_gold, pad->shopCount);
        if (price <= 0 || price > budget) continue;
        // A level 3 animal for 500 scores 4 / 500 = 0.008 and a level 1 animal for 100 scores
        // 0.01, so the cheaper one wins here.
        double score = std::ldexp(1.0, m->level - 1) / price;
        if (score > bestScore) {
            bestScore = score;
            best = m;
        }
    }
    return best;
}

bool Bot::buyWanted() const {
    return bestPurchase() != nullptr;
}

bool Bot::buyBest() {
    auto master = bestPurchase();
    auto* canvas = Tumblepaw::UIModule::UIAnimalShopCanvas::find();
    if (!master || !canvas) return false;
    engine::SceneNode* button = nullptr;
    for (const auto& ref : canvas->nodeList) {
        engine::SceneNode* row = ref.get();
        auto* node = row ? row->getComponent<Tumblepaw::UIModule::UIAnimalShopNode>() : nullptr;
        if (node && node->animalMaster == master && node->actionButton.get())
            button = node->actionButton.get()->node();
    }
    if (!pressable(button)) return false;
    // Scroll the row into the list's view with the wheel, like a player would.
    auto* scroll = engine_.scene().findObjectOfType<engine::ScrollRect>();
    auto view = scroll ? engine::UiLayout::screenRectTopLeft(*scroll->node()) : std::nullopt;
    for (int i = 0; view && i < 200 && !done(); ++i) {
        auto at = nodeCenter(button);
        if (!at) return false;
        // Keeps 40 pixels from the list's edges: a view from 100 to 700 accepts a button between
        // 140 and 660. The wheel turns one notch a frame; without a scroll view the button is
        // pressed where it stands.
        float topEdge = (*view)[1] + 40, bottomEdge = (*view)[1] + (*view)[3] - 40;
        if (at->y >= topEdge && at->y <= bottomEdge) break;
        engine::Vec2 mid{(*view)[0] + (*view)[2] / 2, (*view)[1] + (*view)[3] / 2};
        engine::Input::injectMouseMove(mid.x, mid.y);
        engine::Input::injectWheel(0, at->y > bottomEdge ? -1.0f : 1.0f);
        frame();
    }
    // The count is read before and after the tap, whose two frames must be enough for the purchase
    // to register. An unchanged count returns false and ends shop()'s loop.
    int before = purchaseCount();
    if (!tapNode(button)) return false;
    if (purchaseCount() <= before) return false;
    purchases_ += purchaseCount() - before;
    return true;
}

// Sums the shop count over the player's animals; only the difference between two readings matters
// to buyBest.
int Bot::purchaseCount() const {
    DatabaseManager* db = DatabaseManager::i();
    int n = 0;
    if (db)
        for (const auto& p : db->playerAnimalDataList) n += p->shopCount;
    return n;
}

}  // namespace sim
