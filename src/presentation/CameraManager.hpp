#pragma once
#include <optional>
#include <vector>

#include "platform/hub/NotificationCenter.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw {

// Frames the open part of the board: centres the main camera on the open tiles and picks one
// of two zooms from their height, zooming out further and moving the island up or down where it
// would otherwise run under the HUD or past the play column (in landscape, past the window). Runs at scene
// start, whenever a tile opens, and when the window changes shape (keeping the player's pan and zoom then).
class CameraManager : public engine::Component {
public:
    // What stands on a tile reaches this far around its centre, in world units: the ground
    // below, the tallest item (a house) above, a little sea all round.
    static constexpr float TILE_HALF_WIDTH = 0.53f;
    static constexpr float TILE_BELOW = 0.6f;
    static constexpr float TILE_ABOVE = 0.71f;
    // Sea kept at each side of the island in a portrait window, as a share of its width.
    static constexpr float ISLAND_MARGIN = 0.04f;

    // The HUD controls the island must stay clear of (screen-space UI nodes).
    std::vector<engine::Ref<engine::SceneNode>> hud;

    // After the HUD has been laid out for the frame.
    int executionOrder() const override { return 100; }
    void awake() override;
    void onEnable() override;
    void update() override;

    void adjustCenter();
    void adjustSize();
    void onMapLevelup(const engine::Notification& n);

    // Where the camera was framed and the orthographic size that framing has in this window;
    // none before the first framing.
    std::optional<engine::Vec3> framedPosition() const { return framedAt_; }
    float framedOrthographicSize() const;

private:
    struct Framing {
        engine::Vec3 centre;
        engine::Vec2 panMin, panMax;
        float size;  // the aspect fitter's size
    };
    std::optional<Framing> compute() const;
    // Frames the board anew for this window, keeping how far the player panned and zoomed.
    void reframeKeepingView();

    std::optional<engine::Vec3> framedAt_;
    float framedSize_ = 0;
    int framedW_ = 0, framedH_ = 0;  // the window framed for
    bool settled_ = false;
};

}  // namespace Tumblepaw
