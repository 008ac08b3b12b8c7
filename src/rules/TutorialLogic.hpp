#pragma once

namespace Tumblepaw {

// The tutorial phase: the first levels, before the shop and the gifts open up.
class TutorialLogic {
public:
    static constexpr int LEVEL = 5;
    // True while the player's best level is below LEVEL, and for a player with no record yet.
    static bool isTutor();
};

}  // namespace Tumblepaw
