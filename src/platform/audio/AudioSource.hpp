#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// A player of one clip at a time on its own mixer channel, so two sources can overlap (a
// music cross-fade), plus any number of fire-and-forget one-shots on a shared pool.
// The mixer has no pitch control: pitch is kept for whoever reads it but does not change the
// sound. Disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool playOnAwake = false;  // play the clip each time the source becomes active
    // Name of the output group the sound is routed to; the mixer has a single output, so it
    // is carried along for whoever sets up routing, without effect on the sound.
    std::string outputAudioMixerGroup;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source plays.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1, applied at once (one-shots included)
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    // Takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }

    // Plays the clip from its start (restarting it if it plays). Nothing without a clip.
    void play();
    // Stops the clip and this source's one-shots.
    void stop();
    bool isPlaying() const;
    // Plays `clip` once over whatever the source plays, at volume() * volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // One-shots of this source that still sound.
    int activeOneShots() const;
    // The mixer channel in use, -1 before the first play or when no mixer runs.
    int channel() const { return channel_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        int channel;
        std::shared_ptr<AudioClip> clip;
        float scale;
        double endsAt;
        unsigned generation;
    };
    bool mixing() const;
    bool ensureChannel();
    void releaseChannel();
    void prune() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    int channel_ = -1;
    unsigned generation_ = 0;
    // What was started, so "playing" can be told without a mixer too.
    bool playing_ = false;
    bool playingLoop_ = false;
    double startedAt_ = 0;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
