#pragma once
#include <csignal>

namespace engine {

// The signals that end a run (a desktop's logout sends SIGHUP, a terminal SIGINT or SIGQUIT): the
// handler only notes the signal, and the run ends between two frames through the pause path, so
// the game is saved. SIGPIPE is ignored.
class StopSignal {
public:
    static constexpr int kStopping[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};
    // Catches them from now on; SDL then leaves SIGTERM and SIGINT to us.
    static void install();
    // "SIGHUP" and so on.
    static const char* name(int sig);
    // The signal that asked the run to stop, 0 while none did.
    static int received();
    static void reset();
};

}  // namespace engine
