#pragma once
#include "core/ManagerBase.hpp"

namespace Tumblepaw {

// Keeps the board supplied: while a tile is free it counts game time and, each time the spawn
// interval is reached, drops an animal or a basket on a random free tile.
class TimerManager : public ManagerBase<TimerManager> {
public:
    static constexpr float TUTORIAL_TIME = 3.0f;
    static constexpr float MIN_TIME = 3.0f;
    static constexpr float MAX_TIME = 12.0f;  // divided by the spawn speed

    float _time = 0;  // game time toward the next drop, 0 to the interval
    bool stopped = false;

    // Default order: after the game clock's step, which it reads, and after the scene start
    // that builds the board it fills.
    void onEnable() override;
    void update() override;

    // Places the drops of `time` seconds at once, at most one per free tile.
    void createDrops(double time);
    // The speed-up button: the next game-time step is one whole second.
    void attachTimer();
    void stop(bool s) { stopped = s; }
    // Progress toward the next drop, 0 to 1.
    float getSpawnTimeNext() const;

    // The spawn interval in seconds, evaluated afresh so a new level or speed counts at once.
    static float getSpawnTime();

    // Puts one drop on a random free tile; false when no tile is free.
    bool createDrop();
};

}  // namespace Tumblepaw
