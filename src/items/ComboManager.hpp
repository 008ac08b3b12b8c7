#pragma once
#include "core/ManagerBase.hpp"
#include "platform/hub/NotificationCenter.hpp"

namespace Tumblepaw::BoxItemModule {

// Counts the merges that follow each other within three seconds of real time. In memory only.
class ComboManager : public ManagerBase<ComboManager> {
public:
    static constexpr float COMBO_TIME = 3.0f;

    float time = 0;
    int combo = 0;

    void awake() override;
    void update() override;
    void onLevelup(const engine::Notification& notification);
    int getCombo() const { return combo; }
};

}  // namespace Tumblepaw::BoxItemModule
