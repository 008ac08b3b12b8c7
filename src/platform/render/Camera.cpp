/*
 * Maps between world, screen and viewport space for orthographic cameras, and keeps the list of
 * enabled ones. The conversions all build on pixelRect, which is computed afresh from the current
 * window size, so a resize needs no notification. Enabling adds a camera to the shared list and
 * disabling or destroying removes it; main and allCameras read that list.
 */
#include "platform/render/Camera.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

namespace {
// Built on first use, so it does not depend on static initialisation order. It holds plain
// pointers and owns none of the cameras.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cams;
    return cams;
}

void parseViewport(Camera& c, const Json& v, LoadContext& ctx) {
    if (!v.is_array() || v.size() != 4) return ctx.fail("expected [x, y, w, h]");
    // Values are gathered here first, so a bad entry leaves the camera's viewport as it was.
    float f[4];
    for (int i = 0; i < 4; ++i) {
        if (!layout_detail::readScalar(v[static_cast<size_t>(i)], f[i])) return ctx.fail("expected numbers");
    }
    c.viewport = {f[0], f[1], f[2], f[3]};
}

void parseClear(Camera& c, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected \"color\" or \"nothing\"");
    if (s == "color")
        c.clearFlags = CameraClear::SolidColor;
    else if (s == "nothing")
        c.clearFlags = CameraClear::Nothing;
    else
        ctx.fail("unknown clear flags '" + s + "'");
}

void parseCulling(Camera& c, const Json& v, LoadContext& ctx) {
    // Null and an empty list are opposites: null removes the filter and every layer is drawn,
    // while [] keeps a filter that matches nothing.
    if (v.is_null()) {
        c.cullingLayers.reset();
        return;
    }
    if (!v.is_array()) return ctx.fail("expected a list of sorting layer names");
    std::vector<std::string> names;
    for (auto& n : v) {
        if (!n.is_string() || !SortingLayer::exists(n.get<std::string>()))
            return ctx.fail("unknown sorting layer " + n.dump());
        names.push_back(n.get<std::string>());
    }
    c.cullingLayers = std::move(names);
}

// "backgroundColor" and "clearColor" are two layout names for the same field.
const bool registered =
    ComponentRegistry::instance()
        .add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("viewport", std::function<void(Camera&, const Json&, LoadContext&)>(parseViewport))
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearColor", &Camera::backgroundColor)
        .field("clearFlags", std::function<void(Camera&, const Json&, LoadContext&)>(parseClear))
        .field("depth", &Camera::depth)
        .field("cullingLayers", std::function<void(Camera&, const Json&, LoadContext&)>(parseCulling))
        .done();
}  // namespace

const std::vector<Camera*>& Camera::allCameras() {
    return registry();
}

Camera* Camera::main() {
    auto& cams = registry();
    for (Camera* c : cams)
        if (c->node() && c->node()->tag == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::onEnable() {
    auto& cams = registry();
    // The check keeps a camera from being listed twice if it is enabled again while already
    // present.
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::onDisable() {
    std::erase(registry(), this);
}
// Repeats the removal so no dangling pointer stays in the list; erasing an absent camera does
// nothing.
void Camera::onDestroy() {
    std::erase(registry(), this);
}

Rect Camera::pixelRect() const {
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    return {viewport.x * W, viewport.y * H, viewport.w * W, viewport.h * H};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.0f;
}

bool Camera::drawsLayer(int sortingLayer) const {
    if (!cullingLayers) return true;
    for (auto& n : *cullingLayers)
        if (SortingLayer::index(n) == sortingLayer) return true;
    return false;
}

float Camera::unitsPerPixel() const {
    Rect r = pixelRect();
    // The full visible height is twice orthographicSize: size 5 over 1000 pixels gives 0.01 units
    // per pixel. A rect without height gives 0, which callers must check before dividing.
    return r.h > 0 ? 2.0f * orthographicSize / r.h : 0.0f;
}

Affine2D Camera::worldToScreen() const {
    Rect r = pixelRect();
    float upp = unitsPerPixel();
    float k = upp > 0 ? 1.0f / upp : 0.0f;
    Vec3 c = node() ? node()->position() : Vec3{};
    Vec2 center = r.center();
    // One factor serves both axes, so pixels stay square, and the offset puts the node's position
    // at the rect's centre. With k = 100, camera x = 2 and centre x = 400, tx is 200 and world x =
    // 3 lands on pixel 500. The node's rotation and scale play no part.
    return {k, 0, 0, k, center.x - c.x * k, center.y - c.y * k};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec2 p = worldToScreen().apply(world.xy());
    Vec3 c = node() ? node()->position() : Vec3{};
    return {p.x, p.y, world.z - c.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    // With a zero-height rect the map has k = 0, and inverse() then returns all zeros, so x and y
    // come out as 0 instead of infinities.
    Vec2 p = worldToScreen().inverse().apply(screen.xy());
    Vec3 c = node() ? node()->position() : Vec3{};
    return {p.x, p.y, c.z + screen.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    Rect r = pixelRect();
    return {r.w > 0 ? (screen.x - r.x) / r.w : 0, r.h > 0 ? (screen.y - r.y) / r.h : 0, screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.w, r.y + vp.y * r.h, vp.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
    // z passes through the viewport step unchanged, so here too it means distance from the camera.
    return screenToWorldPoint(viewportToScreenPoint(vp));
}
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    return screenToViewportPoint(worldToScreenPoint(world));
}

void Camera::inspect(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["viewport"] = {viewport.x, viewport.y, viewport.w, viewport.h};
    out["depth"] = depth;
}

}  // namespace engine
