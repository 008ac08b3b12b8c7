/*
 * Plays music on two looping players that take turns and effects on a third, all created in awake.
 * A request by name goes through load, which fills AudioClipDict, and cachedClip then yields the
 * clip to play. Volume changes over time are entries in fades_: startFade adds one, update
 * advances it each frame, and fadeIn_ and fadeOut_ hold the ids by which it can still be
 * cancelled. Until awake has made the players, the play calls start nothing.
 */
#include "presentation/AudioService.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/AudioListener.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"

using engine::AudioSource;

namespace {

const char* const kBgmFolder = "Audio/BGM/";
const char* const kSeFolder = "Audio/SE/";

const bool registered = engine::ComponentRegistry::instance()
                            .add<AudioService>("AudioService")
                            .field("DebugMode", &AudioService::DebugMode)
                            .field("MuteMode", &AudioService::MuteMode)
                            .field("TargetVolume", &AudioService::TargetVolume)
                            .field("TimeToFade", &AudioService::TimeToFade)
                            .field("CrossFadeRatio", &AudioService::CrossFadeRatio)
                            .op("StopBgm", &AudioService::StopBgm)
                            .op("StopBgmImmediately", &AudioService::StopBgmImmediately)
                            .done();

std::string ownName(const std::string& name) {
    // With no slash, rfind gives npos and adding 1 wraps to 0, so the whole name comes back;
    // "Town/Rain" gives "Rain".
    return name.substr(name.rfind('/') + 1);
}

// A name below a subfolder is cached under its last step.
std::shared_ptr<engine::AudioClip> cachedClip(
    const std::map<std::string, std::shared_ptr<engine::AudioClip>>& dict, const std::string& name) {
    auto it = dict.find(name);
    if (it == dict.end()) it = dict.find(ownName(name));
    return it == dict.end() ? nullptr : it->second;
}

}  // namespace

void AudioService::awake() {
    engine::Scene* s = scene();
    // The camera's own source would play under the music players: take over its routing.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* source = camera->node()->getComponent<AudioSource>()) {
            if (!source->outputAudioMixerGroup.empty()) mixer = source->outputAudioMixerGroup;
            source->setEnabled(false);
        }
    AudioSources.clear();
    for (int i = 0; i < 2; ++i) {
        auto* player = node()->addComponent<AudioSource>();
        player->playOnAwake = false;
        // Silent until used, so a first cross-fade, which starts from the player's present volume,
        // rises from 0.
        player->setVolume(0.0f);
        player->setLoop(true);
        player->outputAudioMixerGroup = mixer.value_or("");
        AudioSources.emplace_back(player);
    }
    auto* se = node()->addComponent<AudioSource>();
    se->playOnAwake = false;
    se->setVolume(1.0f);
    se->setLoop(false);
    SeAudioSource = se;

    bool hasListener = false;
    if (s)
        for (auto* listener : s->findObjectsOfType<engine::AudioListener>())
            hasListener = hasListener || listener->isActiveAndEnabled();
    if (!hasListener) node()->addComponent<engine::AudioListener>();
}

bool AudioService::load(const std::string& folder, const std::string& name) {
    if (cachedClip(AudioClipDict, name)) return true;
    auto clip = engine::AudioClip::load(folder + name);
    if (!clip) return false;
    AudioClipDict[clip->name()] = clip;
    return true;
}

bool AudioService::isExistBgm(const std::string& fileName) {
    return load(kBgmFolder, fileName);
}
bool AudioService::isExistSe(const std::string& fileName) {
    return load(kSeFolder, fileName);
}
void AudioService::LoadBgm(const std::string& fileName) {
    load(kBgmFolder, fileName);
}
void AudioService::LoadSe(const std::string& fileName) {
    load(kSeFolder, fileName);
}

AudioSource* AudioService::otherPlayer() const {
    if (AudioSources.size() < 2) return nullptr;
    AudioSource* first = AudioSources[0].get();
    return CurrentAudioSource.get() == first ? AudioSources[1].get() : first;
}

// Switches tracks at once, with no fade. The existence check comes before the mute check, so a
// muted call still caches the clip and logs a missing one. Asking for the track the current player
// already holds changes nothing, so it does not restart.
void AudioService::PlayBgm(const std::string& bgmName) {
    if (!isExistBgm(bgmName)) {
        engine::log::error("BGM名[{}]が見つかりません。", bgmName);
        return;
    }
    auto clip = cachedClip(AudioClipDict, bgmName);
    if (AudioSource* current = CurrentAudioSource.get(); current && current->clip() == clip) return;
    if (MuteMode) return;
    // The two players take turns.
    AudioSource* next = otherPlayer();
    // The order matters: next was picked while CurrentAudioSource was still set, and the fades are
    // cancelled before StopBgmImmediately zeroes their ids, after which they could not be found
    // and would go on changing a player's volume.
    stopFadeIn();
    stopFadeOut();
    StopBgmImmediately();
    if (!next) return;
    next->setClip(clip);
    next->setVolume(TargetVolume);
    next->play();
    CurrentAudioSource = next;
}

void AudioService::PlayBgmCrossFade(const std::string& bgmName) {
    if (MuteMode) return;
    if (!isExistBgm(bgmName)) {
        engine::log::error("BGM名[{}]が見つかりません。", bgmName);
        return;
    }
    auto clip = cachedClip(AudioClipDict, bgmName);
    if (AudioSource* current = CurrentAudioSource.get(); current && current->clip() == clip) return;
    stopFadeIn();
    stopFadeOut();
    // StopBgm only begins the fade-out and leaves CurrentAudioSource set, so otherPlayer still
    // returns the player that is not fading.
    StopBgm();
    AudioSource* next = otherPlayer();
    if (!next) return;
    next->setClip(clip);
    CurrentAudioSource = next;
    // The delay is the part of TimeToFade the two tracks do not share: with 3 seconds and a ratio
    // of 0.75 the new track waits 3 * 0.25 = 0.75 seconds, then takes the full 3 to rise.
    fadeIn_ =
        startFade(next, true, next->volume(), TargetVolume, TimeToFade, TimeToFade * (1.0f - CrossFadeRatio));
}

void AudioService::StopBgm() {
    AudioSource* current = CurrentAudioSource.get();
    if (!current) return;
    stopFadeOut();
    fadeOut_ = startFade(current, false, current->volume(), 0.0f, TimeToFade, 0.0f);
}

void AudioService::StopBgmImmediately() {
    for (auto& player : AudioSources)
        if (player) player->stop();
    CurrentAudioSource = nullptr;
    fadeIn_ = 0;
    fadeOut_ = 0;
}

void AudioService::stopFadeOut() {
    stopFade(fadeOut_);
}
void AudioService::stopFadeIn() {
    stopFade(fadeIn_);
}

// Removes the entry without running its end step: the player keeps its volume, clip and play
// state.
void AudioService::stopFade(unsigned& id) {
    if (id == 0) return;
    std::erase_if(fades_, [id](const Fade& f) { return f.id == id; });
    id = 0;
}

void AudioService::PlaySe(const std::string& seName, float pitch, float /*volume*/) {
    if (MuteMode) return;
    if (!isExistSe(seName)) {
        engine::log::error("SE名[{}]が見つかりません。", seName);
        return;
    }
    AudioSource* se = SeAudioSource.get();
    if (!se) return;
    se->setPitch(pitch);
    se->playOneShot(cachedClip(AudioClipDict, seName), TargetVolume);
}

// TargetVolume becomes exactly 0 or 1 and goes to both music players at once. A playing track is
// silenced rather than stopped, so unmuting makes it audible again.
void AudioService::SetMuteMode(bool flag) {
    MuteMode = flag;
    TargetVolume = flag ? 0.0f : 1.0f;
    for (auto& player : AudioSources)
        if (player) player->setVolume(TargetVolume);
}

unsigned AudioService::startFade(AudioSource* source, bool in, float from, float to, float duration,
                                 float delay) {
    // The frame number is stored so that update leaves the fade alone until a later frame, and ids
    // start at 1 because 0 stands for no fade.
    Fade f{nextFadeId_++, source, in, delay, false, from, to, duration, 0.0f, engine::Time::frameCount()};
    if (!in || delay <= 0) beginFade(f);
    fades_.push_back(f);
    return f.id;
}

void AudioService::beginFade(Fade& f) {
    f.started = true;
    if (f.in) f.source->play();
    f.source->setVolume(f.from);
}

void AudioService::finishFade(const Fade& f) {
    // Clears a handle only if it still names this fade; when a forgotten one ends, the id of a
    // newer one stays.
    if (fadeIn_ == f.id) fadeIn_ = 0;
    if (fadeOut_ == f.id) fadeOut_ = 0;
}

void AudioService::update() {
    const float dt = engine::Time::deltaTime();
    const uint64_t frame = engine::Time::frameCount();
    // Finished fades are removed as we go.
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        AudioSource* source = f.source.get();
        bool done = !source;
        // A fade resumes on the frames after the one that started it.
        if (!done && f.startFrame != frame) {
            if (!f.started) {
                f.delay -= dt;
                // The frame that uses up the delay only begins the fade; elapsed starts counting
                // on the next one.
                if (f.delay <= 0) beginFade(f);
            } else {
                f.elapsed += dt;
                if (f.elapsed > f.duration) {
                    source->setVolume(f.to);
                    // Dropping the clip after a fade-out makes the same-track check in PlayBgm and
                    // PlayBgmCrossFade fail, so the track can be started again.
                    if (!f.in) {
                        source->stop();
                        source->setClip(nullptr);
                    }
                    done = true;
                } else {
                    // Linear: from 0.8 to 0 over 3 seconds, 1.5 seconds in gives 0.8 - 0.8 * 0.5 =
                    // 0.4.
                    source->setVolume(f.from + (f.to - f.from) * (f.elapsed / f.duration));
                }
            }
        }
        if (done) {
            // finishFade reads f, so it must come before the erase; i stays put because the next
            // entry moves into this slot.
            finishFade(f);
            fades_.erase(fades_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void AudioService::lateUpdate() {
    auto overlay = debugOverlay();
    if (!overlay) {
        if (auto* panel = debugPanel_.get()) panel->hide();
        return;
    }
    auto rect = [](const OverlayRect& r) { return engine::Rect{r.x, r.y, r.w, r.h}; };
    engine::DebugPanelContent content;
    content.box = rect(overlay->box);
    for (auto& l : overlay->labels) content.labels.push_back({rect(l.rect), l.text});
    for (auto& b : overlay->buttons) content.buttons.push_back({rect(b.rect), b.text, b.onClick});
    if (!debugPanel_) debugPanel_ = node()->addComponent<engine::DebugPanel>();
    debugPanel_->show(content);
}

std::optional<AudioService::DebugOverlay> AudioService::debugOverlay() {
    if (!DebugMode) return std::nullopt;
    DebugOverlay o;
    if (AudioClipDict.empty()) {
        o.box = {10, 10, 200, 50};
        o.labels.push_back({{20, 20, 180, 20}, "Audio clips not found."});
        return o;
    }
    const float n = static_cast<float>(AudioClipDict.size());
    // Each clip takes a 25-pixel row and the rest is fixed: 4 clips give a height of 250, rows
    // from y = 100 and the stop buttons at 200 and 225, inside a box ending at 260.
    o.box = {10, 10, 200, 25 * n + 150};
    o.labels.push_back({{20, 20, 180, 20}, fmt::format("Target Volume : {:.2f}", TargetVolume)});
    o.labels.push_back({{20, 45, 180, 20}, fmt::format("Time to Fade : {:.2f}", TimeToFade)});
    o.labels.push_back({{20, 70, 180, 20}, fmt::format("Crossfade Ratio : {:.2f}", CrossFadeRatio)});
    AudioSource* current = CurrentAudioSource.get();
    float y = 100;
    for (auto& [name, clip] : AudioClipDict) {
        bool playing = current && current->clip() == clip;
        // Copied because the button's action can run after this loop, when the loop's reference is
        // gone.
        std::string clipName = name;
        o.buttons.push_back({{20, y, 50, 20}, "Play", [this, clipName] { PlayBgm(clipName); }});
        o.labels.push_back({{80, y, 120, 20}, fmt::format("[{0}] {1}", playing ? "X" : "_", name)});
        y += 25;
    }
    o.buttons.push_back({{20, y, 170, 20}, "Stop", [this] { StopBgm(); }});
    o.buttons.push_back({{20, y + 25, 170, 20}, "Stop Immediately", [this] { StopBgmImmediately(); }});
    return o;
}
