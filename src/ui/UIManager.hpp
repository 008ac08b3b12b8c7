#pragma once
#include <utility>
#include <vector>

#include "core/ManagerBase.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The HUD over the board: the shop badge, the speed-up button, the tools fan and the buttons
// that open the other screens. It shows and hides its first child, so it keeps running hidden.
class UIManager : public ManagerBase<UIManager> {
public:
    // Haptic pulses of fast repeated speed-up taps are merged into one within this gap.
    static constexpr float VIBRATION_GAP = 0.05f;
    static constexpr float TOOLS_TWEEN_TIME = 0.25f;

    float vibrationTimer = 0;
    // Seconds since the claim badges were last brought up to date.
    float badgeTimer = 0;
    bool toolsShowing = false;
    // The open position (local x, y) of every child of the tools list.
    std::vector<std::pair<engine::Ref<engine::SceneNode>, engine::Vec2>> toolsPositions;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void show();
    void hide();
    void onClickButton(engine::SceneNode* btn);
    void tapBaketsu(engine::SceneNode* button);
    void toggleTools();
    void showTools();
    void hideTools();
    void onLevelup();
    void onShopBuy();
    void render();
    // The badges on the tools button and its mission and daily gift entries: something waits to
    // be claimed.
    void renderBadges();

    // The recorded open position of a fan child, or null when it was not there at start.
    const engine::Vec2* toolsPosition(const engine::SceneNode* child) const;

private:
    engine::SceneNode* path(const char* p) const;
};

}  // namespace Tumblepaw::UIModule
