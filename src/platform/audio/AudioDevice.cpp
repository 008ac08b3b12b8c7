#include "platform/audio/AudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.hpp"

namespace engine {

namespace {

enum class Use { Free, Source, OneShot };

constexpr int kOneShotGroup = 1;

struct State {
    bool wantSilent = false;  // survives close(): the engine's choice
    bool tried = false;       // open() ran since the last close()
    bool open = false;
    bool silent = false;
    bool asleep = false;                  // survives close(): the window's state
    std::vector<SDL_AudioDeviceID> held;  // paused and locked while asleep
    unsigned generation = 1;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
    std::vector<Use> uses;
    // The background open: the worker writes result and reason, then sets done.
    std::thread worker;
    std::atomic<bool> done{false};
    bool result = false, resultSilent = false;
    std::string reason;
    std::vector<std::pair<const void*, std::function<void()>>> waiting;
};

State& state() {
    static State s;
    return s;
}

// ALSA prints its own complaints about a missing card to stderr; they go to the debug log, and the
// one warning below says what it means. ALSA is loaded only if SDL would load it anyway.
void alsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    log::debug("audio: ALSA {}:{} ({}) {}{}", file ? file : "?", line, function ? function : "?", text,
               err ? " [" + std::to_string(err) + "]" : std::string());
}

void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaToLog);
    // Stays loaded: the handler must outlive every use of the library.
}

// `driver` null: SDL's own choice (SDL_AUDIODRIVER, else the first that works).
bool openMixer(const char* driver) {
    // Overrides SDL_AUDIODRIVER for this one start; the hint is dropped again right after.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) return false;
    // Someone else may hold the subsystem up on a driver that can't open a device.
    const char* current = SDL_GetCurrentAudioDriver();
    if (driver && (!current || SDL_strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void readSpec(State& s) {
    int freq = 0, chans = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &chans);
    s.frequency = freq;
    s.channels = chans;
    s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
}

int grabChannel(State& s, Use use) {
    for (size_t i = 0; i < s.uses.size(); ++i)
        if (s.uses[i] == Use::Free) {
            s.uses[i] = use;
            return static_cast<int>(i);
        }
    int index = static_cast<int>(s.uses.size());
    // Grow in steps so a scene full of sources does not reallocate the mixer for each one.
    int wanted = index < 8 ? 8 : index * 2;
    if (Mix_AllocateChannels(wanted) != wanted) return -1;
    s.uses.resize(wanted, Use::Free);
    s.uses[index] = use;
    return index;
}

}  // namespace

namespace {
// The slow part: finding a driver and a device. Touches no state but its own result, so it may
// run off the frame thread.
void findDevice(bool wantSilent, bool& open, bool& silent, std::string& reason) {
    if (wantSilent) {
        open = openMixer("dummy");
        silent = open;
        if (!open) reason = SDL_GetError();
        return;
    }
    quietAlsa();
    if (openMixer(nullptr)) {
        open = true;
        return;
    }
    reason = SDL_GetError();
    // No sound card (a server, a container, a muted session): keep time on the silent driver.
    open = openMixer("dummy");
    silent = open;
}

// SDL_mixer keeps its device id to itself; it opens one output device, numbered from 2 on (1 is
// the old single-device interface), so the open ones are found by asking each number. A paused
// device's thread still wakes for every buffer to write silence; holding its mixer lock stops
// it altogether (the lock is recursive, so this thread's own calls into the mixer still pass).
void holdOutputs(std::vector<SDL_AudioDeviceID>& held, bool on) {
    if (on) {
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                SDL_PauseAudioDevice(id, 1);
                SDL_LockAudioDevice(id);
                held.push_back(id);
            }
        return;
    }
    for (SDL_AudioDeviceID id : held) {
        SDL_UnlockAudioDevice(id);
        SDL_PauseAudioDevice(id, 0);
    }
    held.clear();
}

void finishOpen(State& s, bool open, bool silent, const std::string& reason) {
    s.open = open;
    s.silent = silent;
    if (s.wantSilent) {
        if (!open) log::warning("audio: the silent driver doesn't start ({}); audio is off", reason);
    } else if (silent) {
        log::warning("audio: no sound device ({}); playing silently", reason);
    } else if (!open) {
        log::warning("audio: no sound device ({}); audio is off", reason);
    }
    if (s.open) {
        readSpec(s);
        s.uses.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), Use::Free);
        Mix_ReserveChannels(0);
        if (s.asleep) holdOutputs(s.held, true);
    }
}

void joinWorker(State& s) {
    if (!s.worker.joinable()) return;
    s.worker.join();
    finishOpen(s, s.result, s.resultSilent, s.reason);
}
}  // namespace

bool AudioDevice::open() {
    State& s = state();
    if (s.worker.joinable()) {
        poll();
        return s.open;
    }
    if (s.tried) return s.open;
    s.tried = true;
    bool up = false, silent = false;
    std::string reason;
    findDevice(s.wantSilent, up, silent, reason);
    finishOpen(s, up, silent, reason);
    return s.open;
}

void AudioDevice::openInBackground() {
    State& s = state();
    if (s.tried) return;
    s.tried = true;
    s.done = false;
    s.worker = std::thread([&s, silent = s.wantSilent] {
        findDevice(silent, s.result, s.resultSilent, s.reason);
        SDL_TLSCleanup();  // SDL keeps an error buffer per thread; ours isn't SDL's, so it frees it here
        s.done = true;
    });
}

bool AudioDevice::opening() {
    return state().worker.joinable();
}

void AudioDevice::poll() {
    State& s = state();
    if (!s.worker.joinable() || !s.done) return;
    joinWorker(s);
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& [owner, f] : waiting) f();
}

void AudioDevice::whenOpen(const void* owner, std::function<void()> f) {
    State& s = state();
    if (!s.worker.joinable()) {
        f();
        return;
    }
    for (auto& w : s.waiting)
        if (w.first == owner) {
            w.second = std::move(f);
            return;
        }
    s.waiting.emplace_back(owner, std::move(f));
}

void AudioDevice::forget(const void* owner) {
    std::erase_if(state().waiting, [owner](const auto& w) { return w.first == owner; });
}

void AudioDevice::useSilentDriver(bool on) {
    state().wantSilent = on;
}

bool AudioDevice::isOpen() {
    return state().open;
}
bool AudioDevice::isSilent() {
    return state().silent;
}
unsigned AudioDevice::generation() {
    return state().generation;
}
int AudioDevice::frequency() {
    return state().frequency;
}
int AudioDevice::outputChannels() {
    return state().channels;
}
int AudioDevice::bytesPerSample() {
    return state().bytesPerSample;
}
int AudioDevice::channelCount() {
    return static_cast<int>(state().uses.size());
}

void AudioDevice::setAsleep(bool on) {
    State& s = state();
    if (s.asleep == on) return;
    s.asleep = on;
    if (s.open) holdOutputs(s.held, on);
}

bool AudioDevice::asleep() {
    return state().asleep;
}

void AudioDevice::close() {
    State& s = state();
    joinWorker(s);
    s.waiting.clear();
    holdOutputs(s.held, false);  // a held device's thread could never end
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.generation += 1;
    s.tried = s.open = s.silent = false;
    s.frequency = s.channels = s.bytesPerSample = 0;
    s.uses.clear();
    s.done = false;
    s.result = s.resultSilent = false;
    s.reason.clear();
}

int AudioDevice::acquireChannel() {
    State& s = state();
    if (!open()) return -1;
    int ch = grabChannel(s, Use::Source);
    if (ch >= 0) Mix_GroupChannel(ch, -1);
    return ch;
}

void AudioDevice::releaseChannel(int channel) {
    State& s = state();
    if (!s.open || channel < 0 || channel >= static_cast<int>(s.uses.size())) return;
    if (s.uses[channel] != Use::Source) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    s.uses[channel] = Use::Free;
}

int AudioDevice::oneShotChannel() {
    State& s = state();
    if (!open()) return -1;
    int ch = Mix_GroupAvailable(kOneShotGroup);
    if (ch >= 0) return ch;
    if (Mix_GroupCount(kOneShotGroup) >= kMaxOneShots) {
        ch = Mix_GroupOldest(kOneShotGroup);
        if (ch >= 0) Mix_HaltChannel(ch);
        return ch;
    }
    ch = grabChannel(s, Use::OneShot);
    if (ch >= 0) Mix_GroupChannel(ch, kOneShotGroup);
    return ch;
}

}  // namespace engine
