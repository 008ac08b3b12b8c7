/*
 * Plays a main clip on a channel the source keeps, and one-shots on channels borrowed from a
 * shared pool. Channel numbers lose their meaning when the device closes, so each is stored with
 * the mixer generation and checked before use. One-shot records are pruned before they are acted
 * on, because the pool may have handed their channel to another sound. Without a usable mixer,
 * playback is judged by the clock and the clip's length.
 */
#include "platform/audio/AudioSource.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

#include "platform/audio/AudioDevice.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"

namespace engine {

namespace {

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Wraps a setter as a layout field, so a loaded value passes through the same clamping and side
// effects as one set from code.
template <class V>
std::function<void(AudioSource&, const Json&, LoadContext&)> setter(void (AudioSource::*set)(V)) {
    return [set](AudioSource& s, const Json& v, LoadContext& ctx) {
        std::remove_cvref_t<V> value{};
        if (!layout_detail::readScalar(v, value)) return ctx.fail("wrong value type");
        (s.*set)(value);
    };
}

// Runs during static initialisation, which makes the type known to the registry before any layout
// asks for it.
const bool registered = ComponentRegistry::instance()
                            .add<AudioSource>("AudioSource")
                            .field("playOnAwake", &AudioSource::playOnAwake)
                            .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
                            .field("volume", setter(&AudioSource::setVolume))
                            .field("pitch", setter(&AudioSource::setPitch))
                            .field("loop", setter(&AudioSource::setLoop))
                            .field("clip",
                                   [](AudioSource& s, const Json& v, LoadContext& ctx) {
                                       if (!v.is_string()) return ctx.fail("expected a resource path");
                                       auto clip = AudioClip::load(v.get<std::string>());
                                       if (!clip)
                                           return ctx.fail("no audio clip '" + v.get<std::string>() + "'");
                                       s.setClip(std::move(clip));
                                   })
                            .op("play", &AudioSource::play)
                            .op("stop", &AudioSource::stop)
                            .done();

}  // namespace

AudioSource::~AudioSource() {
    // The waiting callback holds a bare this, so it must be gone before the source is.
    AudioDevice::forget(this);
    releaseChannel();
}

bool AudioSource::mixing() const {
    return channel_ >= 0 && AudioDevice::isOpen() && generation_ == AudioDevice::generation();
}

bool AudioSource::ensureChannel() {
    if (mixing()) return true;
    channel_ = AudioDevice::acquireChannel();
    generation_ = AudioDevice::generation();
    return channel_ >= 0;
}

void AudioSource::releaseChannel() {
    // A number from an earlier generation may belong to another source by now, so it is dropped
    // without being released.
    if (mixing()) AudioDevice::releaseChannel(channel_);
    channel_ = -1;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    if (playing_) {
        if (mixing()) Mix_HaltChannel(channel_);
        playing_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (mixing()) Mix_Volume(channel_, mixVolume(volume_));
    // Drops finished entries first, so the loop doesn't change the volume of a sound that has
    // since taken over the channel.
    prune();
    for (const OneShot& s : oneShots_)
        if (s.channel >= 0 && AudioDevice::isOpen()) Mix_Volume(s.channel, mixVolume(volume_ * s.scale));
}

void AudioSource::play() {
    if (!clip_) return;
    // Recorded before the mixer is consulted, so that isPlaying() can answer from the clock when
    // there is none.
    playing_ = true;
    playingLoop_ = loop_;
    startedAt_ = Time::time();
    if (AudioDevice::opening() && !AudioDevice::open()) {
        // Started before the sound device is up (the music at start): it starts when the device does.
        AudioDevice::whenOpen(this, [this] {
            // setClip() may have cleared playing_ meanwhile without dropping the wait. The
            // repeated play() also resets the start time to the moment the device came up.
            if (playing_) play();
        });
        return;
    }
    // Returning here leaves playing_ set: the clip counts as played, without sound.
    if (!ensureChannel() || !clip_->chunk()) return;
    Mix_Volume(channel_, mixVolume(volume_));
    if (Mix_PlayChannel(channel_, clip_->chunk(), loop_ ? -1 : 0) < 0) playing_ = false;
}

void AudioSource::stop() {
    AudioDevice::forget(this);
    if (mixing()) Mix_HaltChannel(channel_);
    playing_ = false;
    // Must precede the halts, or a channel now carrying another chunk would be silenced.
    prune();
    for (const OneShot& s : oneShots_)
        if (s.channel >= 0 && AudioDevice::isOpen()) Mix_HaltChannel(s.channel);
    oneShots_.clear();
}

// With a mixer, the channel must still be sounding this clip's chunk. Without one, a loop lasts
// until stopped, and a 2 s clip started at 10 plays until 12.
bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    if (mixing() && clip_->chunk())
        return Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == clip_->chunk();
    return playingLoop_ || Time::time() - startedAt_ < clip_->length();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    prune();
    int ch = clip->chunk() ? AudioDevice::oneShotChannel() : -1;
    if (ch >= 0) {
        // A channel taken from the pool may have been one of ours still sounding.
        std::erase_if(oneShots_, [ch](const OneShot& s) { return s.channel == ch; });
        Mix_Volume(ch, mixVolume(volume_ * volumeScale));
        if (Mix_PlayChannel(ch, clip->chunk(), 0) < 0) return;
    }
    // The record shares ownership of the clip, since freeing its samples would cut the sound off.
    // endsAt is used only when the channel is -1.
    oneShots_.push_back({ch, clip, volumeScale, Time::time() + clip->length(), AudioDevice::generation()});
}

int AudioSource::activeOneShots() const {
    prune();
    return static_cast<int>(oneShots_.size());
}

// Const because the const count needs it too; the list is mutable for that reason.
void AudioSource::prune() const {
    std::erase_if(oneShots_, [&](const OneShot& s) {
        if (s.channel >= 0)
            return !AudioDevice::isOpen() || s.generation != AudioDevice::generation() ||
                   Mix_Playing(s.channel) == 0 || Mix_GetChunk(s.channel) != s.clip->chunk();
        return Time::time() >= s.endsAt;
    });
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    // Keeps the channel, so enabling and playing again needn't acquire one.
    stop();
}

void AudioSource::onDestroy() {
    stop();
    // Sets channel_ to -1, so the destructor's second release does nothing.
    releaseChannel();
}

}  // namespace engine
