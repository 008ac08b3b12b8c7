/*
 * Checks the darts minigame, first its scoring function alone, then whole games opened through the
 * host in the running game scene. A game starts with showDartsGame, takes one press to throw,
 * reaches FINISH, stays in view for HOLD_TIME and then hands its score to the callback. After that
 * the host's darts node stays for the next game, but the manager's game state is gone, so the
 * tests read darts()->game before the handover. One test also compares scores with the pixels the
 * renderer draws, which ties the scoring to the artwork.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minigame/DartsManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "support/GameHarness.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace Tumblepaw;
using MiniGame::DartsManager;

namespace {

// Board 1 wide centred at the origin: the rings of the drawn board end 0.1, 0.18, 0.27, 0.36 and
// (the outer rim) 0.48 from the centre.
TEST(DartsScoreTest, ADartScoresTheRingItIsStuckIn) {
    struct Case {
        engine::Vec2 tip;
        float score;
    };
    // Points on both axes and a diagonal show that the distance counts, not one coordinate: (0.2,
    // 0.2) is about 0.283 from the centre and scores 70, although 0.2 alone would be in the 80
    // ring. A miss still scores 50, however far out it is.
    for (Case c : std::vector<Case>{{{0, 0}, 100},
                                    {{0.08f, 0}, 100},
                                    {{0, -0.12f}, 90},
                                    {{-0.2f, 0}, 80},
                                    {{0.2f, 0.2f}, 70},
                                    {{0.45f, 0}, 60},
                                    {{0, 0.47f}, 60},
                                    {{0.5f, 0}, 50},
                                    {{0.9f, 0.1f}, 50}})
        EXPECT_FLOAT_EQ(DartsManager::judge(c.tip, {0, 0}, 1), c.score) << c.tip.x << ", " << c.tip.y;
    // The tip is 0.2 from a board centred at (2, 1), and dividing by the width of 2 gives 0.1,
    // where the 90 ring begins. Without the division 0.2 would score 80, and without the board's
    // place the tip would miss.
    EXPECT_FLOAT_EQ(DartsManager::judge({2.2f, 1}, {2, 1}, 2), 90) << "the board's place and size count";
}

// The real scene with the carousel closed; darts opened through the host.
class DartsGameTest : public ::testing::Test {
protected:
    GameHarness h;
    MiniGameManager* host = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        // One frame runs before the host is looked up.
        h.step();
        host = MiniGameManager::i();
        ASSERT_NE(host, nullptr);
    }
    DartsManager* darts() {
        // Null as long as the host has no darts node, so tests assert on it after the first
        // showDartsGame before going further.
        return host->dartsSceneNode ? host->dartsSceneNode->getComponent<DartsManager>() : nullptr;
    }
    // The button goes down for exactly one frame. The release is only queued here and is seen by
    // the next step, so a test has to step or advance after calling this.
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
    // Five seconds at 60 steps a second leaves room for three turns, at about 1.5, 3 and 4.5
    // seconds.
    for (int i = 0; i < 60 * 5; ++i) {
        h.step();
        if (darts()->game->targetDirX != dir) {
            dir = darts()->game->targetDirX;
            turns.push_back((i + 1) / 60.0);
            // On the frame of a turn the target sits exactly on the end it reached: when the
            // direction becomes -1, x must be 1. An overshoot past the end would fail here.
            EXPECT_FLOAT_EQ(darts()->game->targetX, -dir);
        }
    }
    ASSERT_GE(turns.size(), 3u);
    // Gaps between turns are compared, not the time of the first turn. The tolerance of 0.1 s
    // covers turns that can only fall on whole frames.
    for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 1.5, 0.1);
}

TEST_F(DartsGameTest, APressThrowsOneDartScoredOnceThenTheCameraIsBackExactly) {
    engine::Camera* cam = engine::Camera::main();
    auto* fit = cam->node()->getComponent<Quillon::AspectFitCamera>();
    // Taken before the darts open and compared with EXPECT_EQ at the end, not with a tolerance, so
    // the camera values must be restored from a saved copy rather than recomputed.
    const engine::Vec3 pos = cam->node()->position();
    const float size = fit->size, ortho = cam->orthographicSize;

    std::vector<float> scores;
    bool shownAtCallback = false;
    engine::Vec3 camAtCallback;
    // The state is copied inside the callback because the darts are put away right after it
    // returns. Looking afterwards would show the closed scene.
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
    // The second press comes 1.5 s after the first, when the score has been handed over. It must
    // neither throw again nor call back again, hence the single score below.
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

// Throws at timings across a whole swing, judged against the frame as drawn: a dart whose point
// shows the board under it (the dart hidden) scores above the floor, one over the sky scores
// the floor, and inside a ring the ring's colour narrows the score down.
TEST_F(DartsGameTest, AThrowScoresWhatTheBoardShowsUnderTheDartsPoint) {
    const engine::Color GOLD = engine::Color::fromHex("#FFC531"),
                        BULL_EDGE = engine::Color::fromHex("#C98A00"),
                        RED = engine::Color::fromHex("#E8524A"), CREAM = engine::Color::fromHex("#FFF6E3"),
                        RIM = engine::Color::fromHex("#4A2E14");
    auto near = [](engine::Color a, engine::Color b) {
        // Adds up the differences of the three channels and allows a little slack, so small
        // rounding in the drawn colour still counts as the same colour.
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.08f;
    };
    // The how-to carousel of a new game would lie over the darts in the picture.
    h.scene().findObjectOfType<UITutorialCanvas>(true)->skipCarousel();
    h.advance(0.5);
    int hits = 0, misses = 0;
    // Thirty throws 0.05 s apart cover waits from 0 to 1.45 s, about the time of one crossing from
    // left to right, so the target is met at many places.
    for (int i = 0; i < 30; ++i) {
        const double when = 0.05 * i;
        SCOPED_TRACE(when);
        float score = -1;
        host->showDartsGame([&](float s) { score = s; });
        h.advance(when);
        press();
        // Steps frame by frame and stops on the first FINISH frame, so the board and the dart are
        // measured where the throw was judged. The limit of 60 frames keeps a dart that never
        // lands from hanging the test.
        for (int f = 0; f < 60 && darts()->game->gameFaze != DartsManager::GameFaze::FINISH; ++f) h.step();
        ASSERT_EQ(darts()->game->gameFaze, DartsManager::GameFaze::FINISH);

        // The dart's point: the top middle of its picture, a little in.
        engine::SceneNode* picture = darts()->dartsObject->child(0);
        engine::SceneNode* board = darts()->targetObject.get();
        const engine::Vec3 p = picture->position();
        // Half the drawn height above the picture's centre is its top edge; 0.02 less keeps the
        // point just inside the picture.
        const float top = p.y + picture->getComponent<engine::SpriteRenderer>()->drawSize().y * 0.5f - 0.02f;
        // Pixels are read from the top left, so the camera's screen point has to be converted
        // first.
        const engine::Vec2 px =
            engine::Screen::toTopLeft(engine::Camera::main()->worldToScreenPoint({p.x, top, 0}).xy());
        engine::Renderer* r = h.engine().renderer();
        // Renders one extra frame with the dart hidden, and with or without the board, then
        // returns the pixel under the point. Both nodes are switched back on before returning so
        // that the game goes on unchanged; the pixel still comes from the frame already rendered.
        auto seen = [&](bool withBoard) {
            picture->setActive(false);
            board->setActive(withBoard);
            engine::Scene::setCurrent(&h.scene());
            r->render(h.scene());
            picture->setActive(true);
            board->setActive(true);
            return r->pixel(int(px.x), int(px.y)).value_or(engine::Color{});
        };
        const engine::Color under = seen(true);
        // Whether the point is over the board is found by drawing with and without it, not by a
        // list of board colours, so it does not depend on what the background looks like.
        const bool onBoard = !near(under, seen(false));

        // The two advances bracket the handover: 0.1 s before HOLD_TIME the score must still be
        // the initial -1, and 0.1 s after it must have arrived.
        h.advance(DartsManager::HOLD_TIME - 0.1);
        EXPECT_LT(score, 0) << "the dart stays in view a moment before the score is handed over";
        h.advance(0.2);
        ASSERT_GE(score, 50);
        EXPECT_EQ(score > 50, onBoard) << score;
        if (near(under, GOLD) || near(under, BULL_EDGE)) {
            EXPECT_EQ(score, 100);
        } else if (near(under, RED)) {
            // Red and cream are each used by two rings, so a colour narrows the score to two
            // values: red to 90 or 70, cream to 80 or 60. Blended pixels on a ring's edge match no
            // colour and get just the board check above.
            EXPECT_TRUE(score == 90 || score == 70) << score;
        } else if (near(under, CREAM)) {
            EXPECT_TRUE(score == 80 || score == 60) << score;
        } else if (near(under, RIM)) {
            EXPECT_EQ(score, 60);
        }
        (onBoard ? hits : misses) += 1;
    }
    // Both kinds must occur, or one half of the comparison above would pass without having been
    // tested.
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
}

TEST_F(DartsGameTest, TwoGamesInARowShareOneDartsSceneObject) {
    int scored = 0;
    host->showDartsGame([&](float) { ++scored; });
    engine::SceneNode* first = host->dartsSceneNode.get();
    press();
    h.advance(1.5);
    host->showDartsGame([&](float) { ++scored; });
    // The address of the node is compared, so a host that destroyed the first darts and built new
    // ones would fail even if the count below were still one.
    EXPECT_EQ(host->dartsSceneNode.get(), first);
    press();
    h.advance(1.5);
    EXPECT_EQ(scored, 2);
    int games = 0;
    for (auto* d : h.scene().findObjectsOfType<DartsManager>(true)) games += d != nullptr;
    EXPECT_EQ(games, 1);
}

}  // namespace
