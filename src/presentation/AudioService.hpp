#pragma once
#include <cstdint>
#include <functional>

#include "platform/ui/DebugPanel.hpp"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonService.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Object.hpp"

// Background music (one track at a time, with cross-fades and fade-outs) and sound effects,
// by clip name. Clips are loaded from "Audio/BGM/" and "Audio/SE/" on first use and cached by
// their own name, so a track and an effect must not share one.
class AudioService : public Quillon::SingletonService<AudioService> {
public:
    bool DebugMode = false;
    bool MuteMode = false;
    float TargetVolume = 1.0f;  // volume of a started track and scale of every effect
    float TimeToFade = 3.0f;    // seconds
    // 1: the new track fades in while the old one fades out; 0: it starts once the old is gone.
    float CrossFadeRatio = 1.0f;
    engine::Ref<engine::AudioSource> CurrentAudioSource;
    engine::Ref<engine::AudioSource> SeAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> AudioSources;  // the two music players
    std::map<std::string, std::shared_ptr<engine::AudioClip>> AudioClipDict;
    std::optional<std::string> mixer;  // output group taken over from the camera's source

    void PlayBgm(const std::string& bgmName);
    void PlayBgmCrossFade(const std::string& bgmName);
    void StopBgm();
    void StopBgmImmediately();
    void stopFadeOut();
    void stopFadeIn();
    // `volume` is accepted for callers' sake; an effect plays at the effect player's volume
    // scaled by TargetVolume.
    void PlaySe(const std::string& seName, float pitch = 1.0f, float volume = 1.0f);
    void LoadBgm(const std::string& fileName);
    void LoadSe(const std::string& fileName);
    bool isExistBgm(const std::string& fileName);
    bool isExistSe(const std::string& fileName);
    bool IsMuteMode() const { return MuteMode; }
    void SetMuteMode(bool flag);

    // Whether a fade of that kind is running and tracked (a forgotten one may still run).
    bool hasFadeIn() const { return fadeIn_ != 0; }
    bool hasFadeOut() const { return fadeOut_ != 0; }

    // What the debug overlay shows while DebugMode is set, in screen pixels from the top
    // left, for the UI layer to draw each frame; pressing a button runs its action.
    struct OverlayRect {
        float x, y, w, h;
    };
    struct OverlayLabel {
        OverlayRect rect;
        std::string text;
    };
    struct OverlayButton {
        OverlayRect rect;
        std::string text;
        std::function<void()> onClick;
    };
    struct DebugOverlay {
        OverlayRect box;
        std::vector<OverlayLabel> labels;
        std::vector<OverlayButton> buttons;
    };
    std::optional<DebugOverlay> debugOverlay();

    void awake() override;
    void update() override;
    // Draws the debug overlay while DebugMode is set.
    void lateUpdate() override;

private:
    engine::Ref<engine::DebugPanel> debugPanel_;
    struct Fade {
        unsigned id;
        engine::Ref<engine::AudioSource> source;
        bool in;      // fade-in: waits, starts the player, rises; fade-out: falls, then stops
        float delay;  // seconds still to wait before a fade-in starts
        bool started;
        float from, to, duration, elapsed;
        uint64_t startFrame;
    };
    bool load(const std::string& folder, const std::string& name);
    engine::AudioSource* otherPlayer() const;
    unsigned startFade(engine::AudioSource* source, bool in, float from, float to, float duration,
                       float delay);
    void beginFade(Fade& f);
    void stopFade(unsigned& id);
    void finishFade(const Fade& f);

    // Running fades; fadeIn_/fadeOut_ name the tracked ones (0: none). Forgotten fades
    // (StopBgmImmediately) keep running until they end.
    std::vector<Fade> fades_;
    unsigned fadeIn_ = 0, fadeOut_ = 0, nextFadeId_ = 1;
};
