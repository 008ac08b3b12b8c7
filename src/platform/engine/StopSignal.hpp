#pragma once

namespace engine {

// SIGTERM and SIGINT for runs without a window (whose close event carries them otherwise): the
// handler only notes the signal, and the run ends between two frames through the pause path.
class StopSignal {
public:
    // Catches both signals from now on; SDL then leaves them to us.
    static void install();
    // The signal that asked the run to stop, 0 while none did.
    static int received();
    static void reset();
};

}  // namespace engine
