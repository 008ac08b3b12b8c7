#include "platform/audio/AudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"

namespace engine {

namespace {

enum class Use { Free, Source, OneShot };

constexpr int kOneShotGroup = 1;

struct State {
    bool wantSilent = false;  // survives close(): the engine's choice
    bool tried = false;  // open() ran since the last close()
    bool open = false;
    bool silent = false;
    unsigned generation = 1;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
    std::vector<Use> uses;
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

bool AudioDevice::open() {
    State& s = state();
    if (s.tried) return s.open;
    s.tried = true;
    if (s.wantSilent) {
        s.open = openMixer("dummy");
        s.silent = s.open;
        if (!s.open)
            log::warning("audio: the silent driver doesn't start ({}); audio is off", SDL_GetError());
    } else if (quietAlsa(), openMixer(nullptr)) {
        s.open = true;
    } else {
        std::string reason = SDL_GetError();
        // No sound card (a server, a container, a muted session): keep time on the silent driver.
        s.open = openMixer("dummy");
        s.silent = s.open;
        if (s.open)
            log::warning("audio: no sound device ({}); playing silently", reason);
        else
            log::warning("audio: no sound device ({}); audio is off", reason);
    }
    if (s.open) {
        readSpec(s);
        s.uses.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), Use::Free);
        Mix_ReserveChannels(0);
    }
    return s.open;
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

void AudioDevice::close() {
    State& s = state();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    unsigned next = s.generation + 1;
    bool wantSilent = s.wantSilent;
    s = State{};
    s.generation = next;
    s.wantSilent = wantSilent;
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
