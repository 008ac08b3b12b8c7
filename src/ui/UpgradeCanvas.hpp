#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "rules/UpgradeLogic.hpp"

namespace Tumblepaw::UIModule {

// The upgrades screen of the tools fan: gold buys levels of drop level, drop speed and gift rate
// that outlast a restart. Shows and hides its wrapper, so its refresh goes on while hidden.
class UpgradeCanvas : public engine::Component {
public:
    engine::Ref<engine::SceneNode> wrapper;
    float _time = 0;

    static const char* buttonName(UpgradeLogic::Kind kind);

    void awake() override;
    void update() override;
    void show();
    void hide();
    bool isShowing() const;
    void render();
    void onClickButton(engine::SceneNode* btn);
};

}  // namespace Tumblepaw::UIModule
