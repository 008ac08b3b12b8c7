#pragma once

namespace Tumblepaw {

// Facts about the person playing, across runs.
class UserLogic {
public:
    // Whole days since the first start of the game; 0 when that date lies ahead or is unknown.
    static int getRetensionDays();
};

}  // namespace Tumblepaw
