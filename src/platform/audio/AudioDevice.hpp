#pragma once
#include <functional>

namespace engine {

// The one audio output, opened on first use and shared by every clip and source. When the
// sound card can't be opened, the mixer runs on SDL's silent driver instead, so everything
// still plays (and ends) on time without sound; when even that fails, playback only pretends.
// Either fallback logs one warning, when the device is opened.
class AudioDevice {
public:
    // True when a mixer runs (on the real or the silent driver). Safe to call every time.
    static bool open();
    static bool isOpen();
    // Starts opening the device on a thread of its own: looking for a sound system can take a
    // good part of a second, and the first picture must not wait for it. Until it is done,
    // open() and isOpen() answer false without waiting; poll() finishes it on the frame thread.
    static void openInBackground();
    static bool opening();
    // Frame thread, every frame: once the background open is done, sets the mixer up and runs
    // what waited for it.
    static void poll();
    // Runs `f` on the frame thread when the background open is done (at once when no open is
    // under way). One wait per owner; forget() drops it (the owner is going away).
    static void whenOpen(const void* owner, std::function<void()> f);
    static void forget(const void* owner);
    // From the next open on, the silent driver straight away, with no warning (headless runs).
    static void useSilentDriver(bool on);
    // True when the mixer had to fall back to the silent driver.
    static bool isSilent();
    // Stops (and starts again) the output while the window is put away: no mixing nobody
    // hears, and no sound playing from a minimised window. Sounds keep their places.
    static void setAsleep(bool on);
    static bool asleep();
    // Halts everything and closes the mixer, for shutdown (and tests); the next use opens it
    // again. Channels handed out before are void: holders compare generation() and acquire
    // new ones. Clips decoded before keep the old mixer's format.
    static void close();
    static unsigned generation();

    // Output format of the open mixer (0 when closed).
    static int frequency();
    static int outputChannels();
    static int bytesPerSample();

    // A mixer channel for one source's own use, growing the mixer's channel count as needed.
    // -1 when no mixer runs.
    static int acquireChannel();
    static void releaseChannel(int channel);
    // A free channel of the shared pool for fire-and-forget sounds; when the pool is full, the
    // channel of its oldest sound (halted). -1 when no mixer runs.
    static int oneShotChannel();

    static int channelCount();
    static constexpr int kMaxOneShots = 32;
};

}  // namespace engine
