#include "platform/audio/AudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/log/Log.hpp"

namespace engine {

namespace {

enum class Use { Free, Source, OneShot };

constexpr int kOneShotGroup = 1;

struct State {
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
    if (openMixer(nullptr)) {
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
    s = State{};
    s.generation = next;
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
