/*
 * Runs one throw of a dart at a target that swings from side to side. startGame() saves the main
 * camera's position, size and pillarbox, sets up the scene and fills game; update() then moves
 * target and dart while game is set. A press starts the dart, its arrival triggers judge(), and
 * the score goes to the callback. Finishing a throw leaves the scene up: endGame() has to be
 * called to hide it and restore the camera, whereas leave() does that itself.
 */
#include "minigame/DartsManager.hpp"

#include <algorithm>
#include <cmath>

#include "minigame/MiniGameScreen.hpp"
#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "presentation/AspectFitCamera.hpp"

namespace Tumblepaw::MiniGame {

namespace {

// Gives nullptr for a missing camera, a camera without a node or one without the fitter, so
// callers need just one check.
Quillon::AspectFitCamera* fitter(engine::Camera* cam) {
    return cam && cam->node() ? cam->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
}

}  // namespace

void DartsManager::startGame() {
    startGame([](float) {});
}

// Saves the camera as it stands at each call, so endGame() has to run between two starts for the
// original view to come back.
void DartsManager::startGame(std::function<void(float)> callback) {
    engine::Camera* cam = engine::Camera::main();
    Quillon::AspectFitCamera* fit = fitter(cam);
    if (cam) {
        cameraPosInit = cam->node()->position();
        cam->node()->setPosition({0, 0, -10});
    }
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
    // Without a target node the dart flies to height 0, so the throw still ends and the callback
    // is still reached.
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

void DartsManager::leave() {
    // Works only until the dart is thrown; from then on the score decides the end.
    if (!game || game->dartsFaze != DartsFaze::NONE) return;
    // Taken out first because endGame() clears onLeave. It runs last, when the camera is back and
    // the game is gone.
    auto left = std::move(onLeave);
    game.reset();
    endGame();
    if (left) left();
}

// Scores by distance from the centre relative to the swing's half width: with targetDirX 1, a
// targetX of 0.2 gives 80, while 0.7 would give 30 and is raised to 50. Signs don't matter, so a
// target that has just turned round scores the same.
float DartsManager::judge(float targetX, float targetDirX) {
    // Avoids dividing by zero and gives the lowest score instead.
    if (targetDirX == 0) return 50;
    return std::clamp(100 - 100 * std::fabs(targetX) / std::fabs(targetDirX), 50.0f, 100.0f);
}

void DartsManager::update() {
    if (!game) return;
    const float dt = engine::Time::deltaTime();
    Game& g = *game;
    // Repeated each frame of a running game, not just at the start, because the canvases below can
    // change meanwhile.
    cover();
    if (g.gameFaze == GameFaze::GAMING) {
        // A press on a control must not throw the dart, or pressing the close button would do
        // both.
        if (g.dartsFaze == DartsFaze::NONE && engine::Input::getMouseButtonDown(0) &&
            !MiniGameScreen::pressOnControl()) {
            g.dartsFaze = DartsFaze::START;
            showClose(false);
        }
        if (g.dartsFaze == DartsFaze::START) {
            g.dartsY += DARTS_SPEED * dt;
            if (g.dartsY > g.targetY) {
                // A long frame can carry the dart past the target, so it is put back on the
                // target's height before the node is moved.
                g.dartsY = g.targetY;
                g.dartsFaze = DartsFaze::GOAL;
                g.gameFaze = GameFaze::JUDGE;
            }
            if (engine::SceneNode* d = dartsObject.get()) {
                engine::Vec3 p = d->position();
                d->setPosition({p.x, g.dartsY, p.z});
            }
        }
        // Moves by a share of the remaining distance, so the target slows towards each end and
        // would not quite arrive. Within 0.1 it is snapped to the end and sent back: at 0.91
        // heading for 1 it becomes 1, heading for -1.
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
    // Checked after the target has moved, so a dart that lands is scored in the same frame against
    // the position just drawn.
    if (g.gameFaze == GameFaze::JUDGE) {
        g.result = judge(g.targetX, g.targetDirX);
        g.gameFaze = GameFaze::FINISH;
        // The callback may start the next throw; hand it over before clearing this one.
        auto callback = std::move(g.callback);
        // Copied because g refers into game and is no longer valid after the reset.
        const float result = g.result;
        game.reset();
        if (callback) callback(result);
    }
}

void DartsManager::endGame() {
    MiniGameScreen::uncover(covered_);
    // Dropped so that a later game doesn't run this one's handler.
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
// Registers the component under its name during static initialisation. The cast picks the
// startGame() without parameters, since the name alone is ambiguous between the two overloads.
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
