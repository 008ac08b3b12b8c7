#pragma once
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// The game reset of the settings screen: a new run that keeps the permanent records.
class DebugManager : public engine::Component {
public:
    // Counts a rebirth for every animal level of the run, saves, deletes the run's keys and
    // reloads the scene, which then starts a new run.
    void reset();
};

}  // namespace Tumblepaw
