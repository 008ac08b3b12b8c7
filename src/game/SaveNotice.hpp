#pragma once

namespace Tumblepaw::GameModule {

// Tells the player, once a session, what the store did to their save: a damaged file from which
// only part came back, a newer game's save that this build won't write over, or saves that
// aren't reaching the disk. The log has the details; the player needs to know before they lose
// play.
class SaveNotice {
public:
    // Right after the records are loaded: what the store found in the file.
    void atStart();
    // Every frame, with its real duration: shows what is due once a dialog can open.
    void update(float dt);

    // Saves failing for this long (real seconds) are worth telling; a blip is not.
    static constexpr float kFailingSeconds = 3.0f;

private:
    enum class Pending { None, Recovered, Newer };
    Pending pending_ = Pending::None;
    int recovered_ = 0;
    int records_ = 0;
    float failingFor_ = 0;
    bool toldFailing_ = false;
};

}  // namespace Tumblepaw::GameModule
