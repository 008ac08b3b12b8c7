#pragma once
#include <cstdint>

#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// The player of the current run.
struct PlayerData {
    int32_t level = 0;
    double gold = 0.0;
    engine::DateTime lastUpdated{0, engine::DateTime::Kind::Unspecified};
};

}  // namespace Tumblepaw
