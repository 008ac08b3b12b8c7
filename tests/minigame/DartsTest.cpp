/*
 * Checks the darts mini-game on two levels: the score rule alone, and whole rounds opened through
 * MiniGameManager. A round runs from showDartsGame through a press to the score callback, after
 * which the darts are hidden and the borrowed camera is given back. The host keeps the darts scene
 * node between rounds, so darts() still finds the manager once a round is over, while its game
 * member is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/DartsManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;
using MiniGame::DartsManager;

namespace {

TEST(DartsScoreTest, TheCloserTheTargetIsToTheCentreTheHigherTheScore) {
    struct Case {
        float targetX, targetDirX, score;
    };
    // The expected scores fit 100 * (1 - |targetX|) with a floor of 50: 0.2 gives 80, and -0.7
    // would give 30 but scores 50. The direction changes nothing, as 0.2 scores 80 both ways.
    for (Case c : std::vector<Case>{{0, 1, 100},
                                    {0.2f, 1, 80},
                                    {-0.2f, -1, 80},
                                    {0.2f, -1, 80},
                                    {0.5f, 1, 50},
                                    {-0.7f, 1, 50},
                                    {1, -1, 50}})
        EXPECT_FLOAT_EQ(DartsManager::judge(c.targetX, c.targetDirX), c.score) << c.targetX;
}

// The real scene with the carousel closed; darts opened through the host.
class DartsGameTest : public ::testing::Test {
protected:
    GameHarness h;
    MiniGameManager* host = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        host = MiniGameManager::i();
        ASSERT_NE(host, nullptr);
    }
    // Null until the host has a darts scene node, which is why the tests check it before reading
    // the game.
    DartsManager* darts() {
        return host->dartsSceneNode ? host->dartsSceneNode->getComponent<DartsManager>() : nullptr;
    }
    // The release is injected after the step, so the frame that runs here sees the button down.
    void press() {
        engine::Input::injectMouseDown(270, 480);
        h.step();
        engine::Input::injectMouseUp(270, 480);
    }
};

TEST_F(DartsGameTest, TheTargetStartsLeftHeadingRightAndTurnsAboutEveryOneAndAHalfSeconds) {
    host->showDartsGame([](float) {});
    ASSERT_TRUE(darts() && darts()->game);
    EXPECT_FLOAT_EQ(darts()->game->targetX, -1);
    EXPECT_FLOAT_EQ(darts()->game->targetDirX, 1);
    std::vector<double> turns;
    float dir = 1;
    for (int i = 0; i < 60 * 5; ++i) {
        h.step();
        if (darts()->game->targetDirX != dir) {
            dir = darts()->game->targetDirX;
            // The step has already run, so i = 0 stands for 1/60 of a second and not for zero.
            turns.push_back((i + 1) / 60.0);
            // A target that now heads right (dir 1) must stand exactly at -1, and one heading left
            // at 1: it turns on the edge and doesn't overshoot.
            EXPECT_FLOAT_EQ(darts()->game->targetX, -dir);
        }
    }
    // Five seconds hold turns near 1.5, 3 and 4.5 seconds. With fewer than two turns the loop
    // below would compare nothing and pass.
    ASSERT_GE(turns.size(), 3u);
    for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 1.5, 0.1);
}

TEST_F(DartsGameTest, APressThrowsOneDartScoredOnceThenTheCameraIsBackExactly) {
    engine::Camera* cam = engine::Camera::main();
    auto* fit = cam->node()->getComponent<Quillon::AspectFitCamera>();
    // Position and sizes are copied before the round, because the darts change the camera while
    // they are shown.
    const engine::Vec3 pos = cam->node()->position();
    const float size = fit->size, ortho = cam->orthographicSize;

    std::vector<float> scores;
    bool shownAtCallback = false;
    engine::Vec3 camAtCallback;
    // The state is sampled inside the callback, since by the time advance() returns the darts are
    // hidden and the camera is back.
    host->showDartsGame([&](float s) {
        scores.push_back(s);
        shownAtCallback = host->dartsSceneNode->child(0)->activeSelf();
        camAtCallback = cam->node()->position();
    });
    h.step();
    EXPECT_EQ(cam->node()->position(), (engine::Vec3{0, 0, -10}));
    EXPECT_FLOAT_EQ(fit->size, DartsManager::CAMERA_SIZE);
    EXPECT_TRUE(fit->pillarbox) << "the darts scene shows in the phone's strip only";
    h.advance(0.5);
    EXPECT_TRUE(scores.empty()) << "no dart flies without a press";
    press();
    h.advance(1.5);
    // This press comes when the round is already over, so it must not add a second score.
    press();
    h.advance(0.5);

    ASSERT_EQ(scores.size(), 1u);
    EXPECT_GE(scores[0], 50);
    EXPECT_LE(scores[0], 100);
    EXPECT_TRUE(shownAtCallback) << "the caller hears the score before the darts are put away";
    EXPECT_EQ(camAtCallback, (engine::Vec3{0, 0, -10}));
    EXPECT_FALSE(host->dartsSceneNode->child(0)->activeSelf());
    EXPECT_FALSE(darts()->game);
    EXPECT_EQ(cam->node()->position(), pos);
    EXPECT_EQ(fit->size, size);
    EXPECT_EQ(cam->orthographicSize, ortho);
    EXPECT_FALSE(fit->pillarbox);
}

TEST_F(DartsGameTest, TwoGamesInARowShareOneDartsSceneObject) {
    int scored = 0;
    host->showDartsGame([&](float) { ++scored; });
    engine::SceneNode* first = host->dartsSceneNode.get();
    press();
    h.advance(1.5);
    host->showDartsGame([&](float) { ++scored; });
    // The same pointer means the second round reused the node; the count below also rules out a
    // second manager elsewhere in the scene.
    EXPECT_EQ(host->dartsSceneNode.get(), first);
    press();
    h.advance(1.5);
    EXPECT_EQ(scored, 2);
    int games = 0;
    for (auto* d : h.scene().findObjectsOfType<DartsManager>(true)) games += d != nullptr;
    EXPECT_EQ(games, 1);
}

}  // namespace
