/*
 * Runs one throw at a swinging board, from taking over the main camera to handing out a score.
 * startGame() saves the camera's position, size and pillarbox setting and fills `game`; while that
 * is empty update() does nothing. update() then goes through GAMING, JUDGE and FINISH: a press
 * launches the dart, its drawn point is measured against the drawn board on arrival, and the
 * callback gets the score after the hold. update() does not put the scene away: endGame() does,
 * and leave() calls it when the player quits before throwing.
 */
#include "minigame/DartsManager.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "minigame/MiniGameScreen.hpp"
#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "presentation/AspectFitCamera.hpp"

namespace Tumblepaw::MiniGame {

namespace {

// Null when the camera, its node or the fitter component is absent; callers then skip the zoom and
// the game still runs.
Quillon::AspectFitCamera* fitter(engine::Camera* cam) {
    return cam && cam->node() ? cam->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
}

}  // namespace

void DartsManager::startGame() {
    startGame([](float) {});
}

void DartsManager::startGame(std::function<void(float)> callback) {
    engine::Camera* cam = engine::Camera::main();
    Quillon::AspectFitCamera* fit = fitter(cam);
    if (cam) {
        cameraPosInit = cam->node()->position();
        cam->node()->setPosition({0, 0, -10});
    }
    // The old size and pillarbox are read before they are overwritten, because endGame() has no
    // other record of them.
    if (fit) {
        cameraSizeInit = fit->size;
        fit->size = CAMERA_SIZE;
        // The darts scene is made for the phone's strip: beside it the board would show.
        pillarboxInit = fit->pillarbox;
        fit->pillarbox = true;
        fit->applyScreenRate();
    }
    if (engine::SceneNode* layout = node()->child(0)) layout->setActive(true);
    if (engine::SceneNode* t = targetObject.get()) {
        engine::Vec3 p = t->position();
        t->setPosition({0, p.y, p.z});
    }
    if (engine::SceneNode* d = dartsObject.get()) {
        engine::Vec3 p = d->position();
        d->setPosition({p.x, DARTS_START_Y, p.z});
    }
    Game g;
    // Read once: the swing changes only x, so this height stays the line where the dart stops.
    g.targetY = targetObject ? targetObject->position().y : 0;
    g.callback = std::move(callback);
    game = std::move(g);
    showClose(true);
    cover();
}

void DartsManager::cover() {
    engine::SceneNode* layout = node()->child(0);
    auto* own = layout ? layout->getComponentInChildren<engine::Canvas>(true) : nullptr;
    if (own) MiniGameScreen::coverBelow(*own, *node(), covered_);
}

void DartsManager::showClose(bool on) {
    engine::SceneNode* layout = node()->child(0);
    if (engine::SceneNode* close = layout ? layout->find("Canvas/CloseButton") : nullptr)
        close->setActive(on);
}

// Works only until the dart is launched. `onLeave` is moved out first because endGame() clears it,
// and it runs last, when the camera and layout are already back.
void DartsManager::leave() {
    if (!game || game->dartsFaze != DartsFaze::NONE) return;
    auto left = std::move(onLeave);
    game.reset();
    endGame();
    if (left) left();
}

// The distance is taken as a fraction of the board's width, so the score does not depend on scale.
// On a board 2 wide, a tip 0.3 from the centre gives 0.15: past the 0.10 edge but within 0.18, so
// 90. A distance equal to an edge counts as the inner ring. A width of 0, which boardCentre()
// reports when there is no picture, is a miss and avoids the division.
float DartsManager::judge(engine::Vec2 tip, engine::Vec2 centre, float boardWidth) {
    if (boardWidth <= 0) return MISS_SCORE;
    const float d = std::hypot(tip.x - centre.x, tip.y - centre.y) / boardWidth;
    for (size_t i = 0; i < std::size(RING_EDGES); ++i)
        if (d <= RING_EDGES[i]) return RING_SCORES[i];
    return MISS_SCORE;
}

namespace {
// The picture's drawn size in world units, node scale included.
engine::Vec2 drawnSize(const engine::SpriteRenderer& r) {
    const engine::Vec2 size = r.drawSize();
    const engine::Vec3 scale = r.node()->lossyScale();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}
}  // namespace

engine::Vec2 DartsManager::dartTip() const {
    engine::SceneNode* dart = dartsObject.get();
    if (!dart) return {0, game ? game->dartsY : DARTS_START_Y};
    auto* picture = dart->getComponentInChildren<engine::SpriteRenderer>();
    if (!picture) return dart->position().xy();
    const engine::Vec3 p = picture->node()->position();
    const engine::Vec2 size = drawnSize(*picture);
    // Measured up from the picture's middle: half the height less the 0.02 above the point, so
    // 0.48 of the height.
    return {p.x, p.y + size.y * (0.5f - DART_TIP_DOWN)};
}

engine::Vec2 DartsManager::boardCentre(float* width) const {
    engine::SceneNode* target = targetObject.get();
    auto* picture = target ? target->getComponentInChildren<engine::SpriteRenderer>() : nullptr;
    if (!picture) {
        if (width) *width = 0;
        return target ? target->position().xy() : engine::Vec2{};
    }
    const engine::Vec3 p = picture->node()->position();
    const engine::Vec2 size = drawnSize(*picture);
    if (width) *width = size.x;
    return {p.x, p.y + size.y * BOARD_CENTRE_UP};
}

void DartsManager::update() {
    if (!game) return;
    const float dt = engine::Time::deltaTime();
    Game& g = *game;
    cover();
    if (g.gameFaze == GameFaze::GAMING) {
        if (g.dartsFaze == DartsFaze::NONE && engine::Input::getMouseButtonDown(0) &&
            !MiniGameScreen::pressOnControl()) {
            g.dartsFaze = DartsFaze::START;
            showClose(false);
        }
        // Not an else: the dart already moves in the frame of the press. It is clamped to the
        // target's height, so a long frame cannot carry it past the board.
        if (g.dartsFaze == DartsFaze::START) {
            g.dartsY += DARTS_SPEED * dt;
            if (g.dartsY > g.targetY) {
                g.dartsY = g.targetY;
                g.dartsFaze = DartsFaze::GOAL;
                g.gameFaze = GameFaze::JUDGE;
            }
            if (engine::SceneNode* d = dartsObject.get()) {
                engine::Vec3 p = d->position();
                d->setPosition({p.x, g.dartsY, p.z});
            }
        }
        // Each step covers a share of the remaining gap, so the board slows towards each end. From
        // -1 towards 1, a 0.01 s frame moves it 0.02 * 2 = 0.04. The gap would shrink without
        // closing, so within 0.1 it snaps to the end and turns round.
        g.targetX += dt * TARGET_SPEED * (g.targetDirX - g.targetX);
        if (std::fabs(g.targetDirX - g.targetX) < 0.1f) {
            g.targetX = g.targetDirX;
            g.targetDirX = -g.targetDirX;
        }
        if (engine::SceneNode* t = targetObject.get()) {
            engine::Vec3 p = t->position();
            t->setPosition({g.targetX, p.y, p.z});
        }
    }
    // Reached in the same frame the dart lands, after both nodes have been moved, so the score
    // matches their final positions.
    if (g.gameFaze == GameFaze::JUDGE) {
        // Judged on the pictures as drawn this frame: a dart seen in the board scores its ring.
        float width = 0;
        const engine::Vec2 centre = boardCentre(&width);
        g.result = judge(dartTip(), centre, width);
        g.gameFaze = GameFaze::FINISH;
        hold_ = HOLD_TIME;
        return;
    }
    if (g.gameFaze == GameFaze::FINISH) {
        hold_ -= dt;
        if (hold_ > 0) return;
        // The callback may start the next throw; hand it over before clearing this one.
        auto callback = std::move(g.callback);
        // `g` refers into `game`, so the result is copied out before the reset and `g` must not be
        // used after it.
        const float result = g.result;
        game.reset();
        if (callback) callback(result);
    }
}

// Restores what the latest startGame() saved. `onLeave` is dropped here so that one game's handler
// cannot run in the next.
void DartsManager::endGame() {
    MiniGameScreen::uncover(covered_);
    onLeave = nullptr;
    if (engine::SceneNode* layout = node()->child(0)) layout->setActive(false);
    engine::Camera* cam = engine::Camera::main();
    if (cam) cam->node()->setPosition(cameraPosInit);
    if (Quillon::AspectFitCamera* fit = fitter(cam)) {
        fit->size = cameraSizeInit;
        fit->pillarbox = pillarboxInit;
        // The fitter only re-applies on a change it can see; put the zoom back now.
        fit->applyScreenRate();
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<DartsManager>("DartsManager")
                            .field("targetObject", &DartsManager::targetObject)
                            .field("dartsObject", &DartsManager::dartsObject)
                            .op("startGame", static_cast<void (DartsManager::*)()>(&DartsManager::startGame))
                            .op("endGame", &DartsManager::endGame)
                            .op("leave", &DartsManager::leave)
                            .done();
}

}  // namespace Tumblepaw::MiniGame
