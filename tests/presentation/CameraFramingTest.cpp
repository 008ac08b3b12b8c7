/*
 * Checks where the camera stands and how much it shows for a given set of board tiles. The fixture
 * builds a database and a main camera by hand; a test fills the tile list, then adds a
 * CameraManager, which reads the list and writes the camera node's position and the size in
 * AspectFitCamera. The camera's own orthographicSize follows on the next step. Later tests change
 * the board, the pan, the zoom or the window and look at what the framing makes of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "presentation/CameraManager.hpp"
#include "presentation/PinchCamera.hpp"
#include "support/GameHarness.hpp"

using namespace engine;
using Tumblepaw::BoxData;
using Tumblepaw::BoxType;

namespace {
struct Tile {
    int x, y;
    // A tile listed without a type is an open one.
    BoxType type = BoxType::BLANK;
};

class CameraFramingTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    Tumblepaw::DatabaseManager* db = nullptr;
    Camera* camera = nullptr;
    Quillon::AspectFitCamera* fit = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start());
        db = h.scene().createRoot("DatabaseManager")->addComponent<Tumblepaw::DatabaseManager>();
        SceneNode* n = h.scene().createRoot("Main Camera");
        n->tag = "MainCamera";
        n->localPosition = {7, 7, -10};
        camera = n->addComponent<Camera>();
        fit = n->addComponent<Quillon::AspectFitCamera>();
    }
    // Replaces the whole list without telling a running manager. Entries keep the order of the
    // tiles, so a test can reach one by its index.
    void board(const std::vector<Tile>& tiles) {
        db->boxDataList.clear();
        for (const Tile& t : tiles)
            db->boxDataList.push_back(std::make_shared<BoxData>(BoxData{0, t.x, t.y, t.type}));
    }
    // The framing is already done when this returns, as tests read the camera without a step in
    // between. The board therefore has to be filled first.
    Tumblepaw::CameraManager* startFraming() {
        return h.scene().createRoot("CameraManager")->addComponent<Tumblepaw::CameraManager>();
    }
};
}  // namespace

TEST_F(CameraFramingTest, CentresOnTheOpenTilesAndZoomsOutForSixOrMoreRowsOrAnIslandTooWide) {
    // The size at which an island this many columns wide just fills the 540 px window, less the
    // sea kept at both sides.
    auto fitWidth = [](float columns) {
        const float room = 540 * (1 - 2 * Tumblepaw::CameraManager::ISLAND_MARGIN);
        // Four columns have three gaps of 0.82 between their centres, 2.46 in all, plus half a
        // tile at either end. Dividing the room by that gives pixels per world unit.
        const float ppu = room / (0.82f * (columns - 1) + 2 * Tumblepaw::CameraManager::TILE_HALF_WIDTH);
        return 960 / (2 * ppu);
    };
    // A centre is the midpoint of the outermost open tiles, times 0.82 across and 0.65 up: rows 2
    // and 8 give 5 * 0.65 = 3.25. Rows 2 to 7 still keep the size 2.75, while 2 to 8 need 3.1.
    struct Case {
        const char* what;
        std::vector<Tile> tiles;
        Vec2 centre;
        float size;
    } cases[] = {
        {"three tiles; a far closed one is ignored",
         {{0, 0}, {1, 0}, {0, 1, BoxType::ANIMAL}, {9, 9, BoxType::CLOSED}},
         {0.41f, 0.325f},
         2.75f},
        {"only the corners count", {{-1, 3, BoxType::BUILDING}, {1, -1}}, {0, 0.65f}, 2.75f},
        {"rows 2 to 7", {{0, 2}, {1, 7, BoxType::BASKET}}, {0.41f, 2.925f}, 2.75f},
        {"rows 2 to 8", {{0, 2}, {1, 8}}, {0.41f, 3.25f}, 3.1f},
        {"four columns, as the grown island", {{-1, 0}, {2, 2}}, {0.41f, 0.65f}, fitWidth(4)},
        {"a wide single row", {{-6, 0}, {6, 0}}, {0, 0}, fitWidth(13)},
    };
    for (const Case& c : cases) {
        board(c.tiles);
        Tumblepaw::CameraManager* m = startFraming();
        Vec3 at = camera->node()->position();
        EXPECT_NEAR(at.x, c.centre.x, 1e-5) << c.what;
        EXPECT_NEAR(at.y, c.centre.y, 1e-5) << c.what;
        EXPECT_EQ(at.z, -10) << c.what;
        EXPECT_NEAR(fit->size, c.size, 1e-4) << c.what;
        h.step();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << c.what;  // 9:16 window
        // Each case adds its own manager, so the old one is removed before the next board is laid.
        m->node()->destroy();
        h.step();
    }
}

// The closed tile at row 6 doesn't count until it is opened. Then the rows run from 0 to 6, so the
// centre rises to 3 * 0.65 = 1.95, and the notification alone must bring the camera there, without
// a step.
TEST_F(CameraFramingTest, AMapLevelupSnapsADraggedCameraBackToTheGrownBoard) {
    board({{0, 0}, {1, 0}, {0, 6, BoxType::CLOSED}});
    startFraming();
    camera->node()->setPosition({-4, 5, -10});
    db->boxDataList[2]->boxType = BoxType::BLANK;
    NotificationCenter::instance().post(nullptr, "onMapLevelup");
    Vec3 at = camera->node()->position();
    EXPECT_NEAR(at.x, 0.41f, 1e-5);
    EXPECT_NEAR(at.y, 1.95f, 1e-5);
    EXPECT_FLOAT_EQ(fit->size, 3.1f);
}

// The position is the one from SetUp, and 3 is the size before any framing, unlike the 2.75 a
// small board gets.
TEST_F(CameraFramingTest, ABoardWithNothingOpenLeavesTheCameraAlone) {
    board({{0, 0, BoxType::CLOSED}});
    startFraming();
    EXPECT_EQ(camera->node()->position(), (Vec3{7, 7, -10}));
    EXPECT_FLOAT_EQ(fit->size, 3);
}

TEST_F(CameraFramingTest, AResizedWindowIsFramedAgainKeepingThePlayersPanAndZoom) {
    auto* pinch = camera->node()->addComponent<Tumblepaw::PinchCamera>();
    board({{-1, -3}, {2, 3}});  // the grown island: four columns, seven rows
    Tumblepaw::CameraManager* m = startFraming();
    // A bar 400 layout units high along the bottom: on a low window it takes more of the height.
    SceneNode* ui = h.scene().createRoot("HUD");
    ui->rectTransform();
    ui->addComponent<Canvas>();
    SceneNode* bar = ui->createChild("Bar");
    bar->rectTransform().anchorMin = {0, 0};
    bar->rectTransform().anchorMax = {1, 0};
    bar->rectTransform().pivot = {0.5f, 0};
    bar->rectTransform().sizeDelta = {0, 400};
    m->hud = {Ref<SceneNode>(bar)};
    // The manager first framed before it had the bar, so the baseline is read only after a step
    // with the bar in place.
    h.step();
    const Vec3 framedAt = *m->framedPosition();
    const float framed = m->framedOrthographicSize();
    Input::injectMouseMove(270, 300);
    Input::injectWheel(0, 2);  // two notches in
    h.step();
    const float zoom = pinch->zoom();
    ASSERT_LT(zoom, 1);
    const Vec3 panned{0.2f, -0.3f, 0};
    camera->node()->setPosition(camera->node()->position() + panned);

    Screen::setSize(400, 1000);
    h.step();
    // Framed for the new window, under the same pan and zoom.
    EXPECT_GT(std::fabs(m->framedPosition()->y - framedAt.y), 0.05f);
    // Without a clear change in the framing, the checks of pan and zoom below would prove nothing.
    EXPECT_GT(std::fabs(m->framedOrthographicSize() - framed), 0.2f);
    EXPECT_NEAR(pinch->zoom(), zoom, 1e-6);
    EXPECT_NEAR(camera->orthographicSize, m->framedOrthographicSize() * zoom, 1e-4);
    Vec3 at = camera->node()->position();
    EXPECT_NEAR(at.x, m->framedPosition()->x + panned.x, 1e-4);
    EXPECT_NEAR(at.y, m->framedPosition()->y + panned.y, 1e-4);

    // A pan far past the limit, then a window of another shape: the board stays in view, the
    // camera held at the new limit's corner.
    camera->node()->setPosition(camera->node()->position() + Vec3{50, -50, 0});
    Screen::setSize(540, 960);
    h.step();
    ASSERT_TRUE(pinch->panLimited);
    // Makes sure the limit is tighter than the pan of 50, so that the camera really had to be
    // pulled back.
    ASSERT_LT(pinch->panMax.x, m->framedPosition()->x + 50);
    at = camera->node()->position();
    EXPECT_NEAR(at.x, pinch->panMax.x, 1e-4);
    EXPECT_NEAR(at.y, pinch->panMin.y, 1e-4);
}
