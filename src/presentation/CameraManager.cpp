#include "presentation/CameraManager.hpp"

#include <algorithm>
#include <optional>

#include "board/MapLogic.hpp"
#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "presentation/PinchCamera.hpp"

namespace Tumblepaw {

namespace {

struct GridBounds {
    int minX, minY, maxX, maxY;
};

// Grid bounds of every tile that is not closed; none when the board has no open tile.
std::optional<GridBounds> openBounds() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return std::nullopt;
    std::optional<GridBounds> b;
    for (const auto& box : db->boxDataList) {
        if (!box || box->boxType == BoxType::CLOSED) continue;
        if (!b) {
            b = GridBounds{box->x, box->y, box->x, box->y};
            continue;
        }
        b->minX = std::min(b->minX, box->x);
        b->minY = std::min(b->minY, box->y);
        b->maxX = std::max(b->maxX, box->x);
        b->maxY = std::max(b->maxY, box->y);
    }
    return b;
}

// The main camera; during scene start it may not be enabled yet, so the scene is searched too.
engine::Camera* findMainCamera(engine::Scene* scene) {
    if (engine::Camera* c = engine::Camera::main()) return c;
    if (!scene) return nullptr;
    engine::Camera* first = nullptr;
    for (engine::Camera* c : scene->findObjectsOfType<engine::Camera>()) {
        if (c->node()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace

void CameraManager::awake() {
    engine::NotificationCenter::instance().addObserver(
        this, "onMapLevelup", [this](const engine::Notification& n) { onMapLevelup(n); });
}

void CameraManager::onEnable() {
    adjustCenter();
    adjustSize();
}

void CameraManager::adjustCenter() {
    std::optional<GridBounds> b = openBounds();
    if (!b) return;  // nothing open yet: leave the camera where the scene put it
    engine::Camera* camera = findMainCamera(scene());
    if (!camera) {
        engine::log::warning("CameraManager: no main camera to frame the board");
        return;
    }
    engine::Vec3 lo = MapLogic::toWorldPosition(b->minX, b->minY);
    engine::Vec3 hi = MapLogic::toWorldPosition(b->maxX, b->maxY);
    camera->node()->setPosition({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, -10});
    // However far the player drags, the view's centre stays over the island's open tiles.
    if (auto* pan = camera->node()->getComponent<PinchCamera>())
        pan->setPanLimit({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                         {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

void CameraManager::adjustSize() {
    std::optional<GridBounds> b = openBounds();
    if (!b) return;
    engine::Camera* camera = findMainCamera(scene());
    auto* fit = camera ? camera->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
    if (!fit) {
        engine::log::warning("CameraManager: no aspect fitter on the main camera to zoom");
        return;
    }
    // Only the height decides: six or more rows need the wider view.
    fit->size = b->maxY - b->minY > 5 ? 3.1f : 2.75f;
}

void CameraManager::onMapLevelup(const engine::Notification&) {
    adjustCenter();
    adjustSize();
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<CameraManager>("CameraManager").done();
}

}  // namespace Tumblepaw
