#pragma once

namespace Tumblepaw {

// What a mission pays when claimed: minutes of the player's income, or gift baskets.
enum class MissionRewardType { GOLD, BASKET };

}  // namespace Tumblepaw
