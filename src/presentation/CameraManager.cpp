#include "presentation/CameraManager.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/MapLogic.hpp"
#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"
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

// The fitter's size maps to the orthographic size as it does (9:16 and wider: the same; taller:
// more board above and below).
float orthoPerSize() {
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    const float S = W > 0 ? H / W : 16.0f / 9.0f, T = 16.0f / 9.0f;
    return T > S ? 1.0f : S / T;
}

// A rectangle of the screen free of HUD controls, centred on the middle column, and the pixels
// per world unit at which the island's footprint just fits in it.
struct Room {
    engine::Rect rect;
    float pixelsPerUnit;
};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

// Every such rectangle bounded by the column and the controls' edges (a handful of controls, so a
// few hundred candidates, looked at only when the board is framed).
std::vector<Room> roomsFor(engine::Vec2 footprint, const std::vector<engine::Rect>& controls, float W,
                           float H) {
    const float cx = W * 0.5f;
    // Landscape: the HUD has moved to the sides and the island may take the whole width between
    // them. Portrait keeps it in the play column, a little sea from its edges when the column is
    // the whole window.
    const float wide = std::min(W, H * 9.0f / 16.0f);
    const float column =
        engine::Screen::landscape() ? W * 0.5f : (wide - 2 * CameraManager::ISLAND_MARGIN * wide) * 0.5f;
    std::vector<float> halves{column}, tops{H}, bottoms{0};
    for (const engine::Rect& c : controls) {
        for (float h : {cx - c.xMax(), c.x - cx})
            if (h > 0 && h < column) halves.push_back(h);
        tops.push_back(c.y);
        bottoms.push_back(c.yMax());
    }
    std::vector<Room> out;
    for (float h : halves)
        for (float top : tops)
            for (float bottom : bottoms) {
                if (top - bottom <= 1 || top > H || bottom < 0) continue;
                engine::Rect r{cx - h, bottom, 2 * h, top - bottom};
                if (std::any_of(controls.begin(), controls.end(),
                                [&](const engine::Rect& c) { return overlaps(r, c); }))
                    continue;
                out.push_back({r, std::min(r.w / footprint.x, r.h / footprint.y)});
            }
    return out;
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

void CameraManager::update() {
    // Once more on the first frame, when the HUD has been fitted to the window too.
    if (settled_ && engine::Screen::width() == framedW_ && engine::Screen::height() == framedH_) return;
    settled_ = true;
    // A mini-game that moved the camera has it until it puts it back.
    engine::Camera* camera = findMainCamera(scene());
    auto* fit = camera ? camera->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
    if (fit && fit->pillarbox) return;
    reframeKeepingView();
}

std::optional<CameraManager::Framing> CameraManager::compute() const {
    std::optional<GridBounds> b = openBounds();
    if (!b) return std::nullopt;
    engine::Vec3 lo = MapLogic::toWorldPosition(b->minX, b->minY);
    engine::Vec3 hi = MapLogic::toWorldPosition(b->maxX, b->maxY);
    const engine::Vec2 min{std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
    const engine::Vec2 max{std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
    Framing f;
    f.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, -10};
    // Only the height decides the zoom: six or more rows need the wider view.
    f.size = b->maxY - b->minY > 5 ? 3.1f : 2.75f;
    f.panMin = min;
    f.panMax = max;

    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    if (W <= 0 || H <= 0) return f;
    // The island as drawn, around the centre, and the room the HUD leaves it.
    const float below = min.y - TILE_BELOW - f.centre.y, above = max.y + TILE_ABOVE - f.centre.y;
    const engine::Vec2 footprint{max.x - min.x + 2 * TILE_HALF_WIDTH, above - below};
    std::vector<engine::Rect> controls;
    for (const auto& r : hud)
        if (engine::SceneNode* n = r.get(); n && !n->isDestroyed())
            if (auto rect = engine::UiLayout::screenRect(*n); rect && rect->w > 0 && rect->h > 0)
                controls.push_back(*rect);
    std::vector<Room> rooms = roomsFor(footprint, controls, W, H);
    if (rooms.empty()) return f;
    // As close as the two zooms allow, further out only where the island would not fit.
    const float wanted = H / (2 * f.size * orthoPerSize());
    float best = 0;
    for (const Room& r : rooms) best = std::max(best, r.pixelsPerUnit);
    const float ppu = std::min(wanted, best);
    f.size = H / (2 * ppu) / orthoPerSize();
    // Of the rooms it fits, the one that moves the island least from the middle.
    float shift = 0;
    bool found = false;
    for (const Room& r : rooms) {
        if (r.pixelsPerUnit < ppu * 0.999f) continue;
        const float bottom = H * 0.5f + below * ppu, top = H * 0.5f + above * ppu;
        float d = 0;
        if (bottom < r.rect.y)
            d = r.rect.y - bottom;
        else if (top > r.rect.yMax())
            d = r.rect.yMax() - top;
        if (!found || std::fabs(d) < std::fabs(shift)) shift = d;
        found = true;
    }
    // Moving the island up on the screen is moving the camera down.
    const float dy = -shift / ppu;
    f.centre.y += dy;
    f.panMin.y += dy;
    f.panMax.y += dy;
    return f;
}

void CameraManager::adjustCenter() {
    std::optional<Framing> f = compute();
    if (!f) return;  // nothing open yet: leave the camera where the scene put it
    engine::Camera* camera = findMainCamera(scene());
    if (!camera) {
        engine::log::warning("CameraManager: no main camera to frame the board");
        return;
    }
    camera->node()->setPosition(f->centre);
    framedAt_ = f->centre;
    // However far the player drags, the view's centre stays over the island's open tiles.
    if (auto* pan = camera->node()->getComponent<PinchCamera>()) pan->setPanLimit(f->panMin, f->panMax);
}

void CameraManager::adjustSize() {
    std::optional<Framing> f = compute();
    if (!f) return;
    engine::Camera* camera = findMainCamera(scene());
    auto* fit = camera ? camera->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
    if (!fit) {
        engine::log::warning("CameraManager: no aspect fitter on the main camera to zoom");
        return;
    }
    fit->size = framedSize_ = f->size;
    framedW_ = engine::Screen::width();
    framedH_ = engine::Screen::height();
}

void CameraManager::reframeKeepingView() {
    engine::Camera* camera = findMainCamera(scene());
    auto* fit = camera ? camera->node()->getComponent<Quillon::AspectFitCamera>() : nullptr;
    std::optional<Framing> f = compute();
    framedW_ = engine::Screen::width();
    framedH_ = engine::Screen::height();
    if (!f || !camera || !fit) return;
    const engine::Vec3 panned = framedAt_ ? camera->node()->position() - *framedAt_ : engine::Vec3{};
    engine::Vec3 to = f->centre + engine::Vec3{panned.x, panned.y, 0};
    to.x = std::clamp(to.x, f->panMin.x, f->panMax.x);
    to.y = std::clamp(to.y, f->panMin.y, f->panMax.y);
    camera->node()->setPosition(to);
    framedAt_ = f->centre;
    framedSize_ = f->size;
    if (auto* pan = camera->node()->getComponent<PinchCamera>()) {
        pan->setPanLimit(f->panMin, f->panMax);
        pan->reframe(*camera, f->size);
    } else {
        fit->size = f->size;
    }
    fit->applyScreenRate();
}

float CameraManager::framedOrthographicSize() const {
    return framedSize_ * orthoPerSize();
}

void CameraManager::onMapLevelup(const engine::Notification&) {
    adjustCenter();
    adjustSize();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<CameraManager>("CameraManager")
                            .field("hud", &CameraManager::hud)
                            .done();
}

}  // namespace Tumblepaw
