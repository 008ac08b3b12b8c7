#pragma once
#include "core/ManagerBase.hpp"
#include "game/SaveNotice.hpp"

namespace Tumblepaw::GameModule {

// Brings the game up when the scene starts (tables, records, a new game's records, texts, the
// board, music), saves every record once a second, and credits the time the player was away.
class GameManager : public ManagerBase<GameManager> {
public:
    float time = 0;  // seconds of real time since the last save
    // The performance board stacks copies of the island that no game could hold; it alone turns
    // off the mending of the loaded records.
    static inline bool mendLoadedRecords = true;

    // Before any other component of the scene becomes active.
    int executionOrder() const override { return -10000; }
    void awake() override;
    void start() override;
    void update() override;

    // Offline earnings and catch-up drops for `time` seconds away.
    void resume(double time);

    // The records a brand-new game (or a missing record) starts with.
    static void makeInitData();
    // The text language: the device's (or --lang), else the player's saved choice; texts of
    // layouts with a key look it up from here on.
    static void applyLanguage(engine::Scene* scene);

private:
    static bool hasEverMerged();

    SaveNotice saveNotice_;
};

}  // namespace Tumblepaw::GameModule
