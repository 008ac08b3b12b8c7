/*
 * Drives the music and effect service with generated tones and checks its players, fades, clip
 * cache, muting and debug overlay. The fixture writes the tones into a temporary resource folder,
 * makes its own scene the current one and captures the log. Each test then gets the service
 * through Instance() and steps fades by hand, advancing the clock and calling update() on the
 * service. The resource root, current scene and log capture are shared by the process, so
 * tear-down undoes them.
 */
#include <gtest/gtest.h>

#include "platform/AudioTestTone.hpp"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "presentation/AudioService.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// The file name without its extension, which is also the name the clip is requested and cached by.
const std::string kRace = "Enjoying the Race";
const std::string kOther = "Other Track";

class AudioServiceTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("snoutville-audio-service-" + std::to_string(::getpid()));
    fs::path savedRoot;
    // The logger holds a pointer to this vector during a test, so capture has to end before the
    // fixture is destroyed.
    std::vector<std::string> logLines;
    Scene scene;

    // The dummy driver needs no sound hardware. The final 0 leaves a driver already chosen in the
    // environment alone, and running before the suite's first test puts the setting in place
    // before the service is created.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        savedRoot = Resources::root();
        writeTone(dir / ("Audio/BGM/" + kRace + ".wav"), 2.0);
        writeTone(dir / ("Audio/BGM/" + kOther + ".wav"), 2.0);
        writeTone(dir / "Audio/SE/Toy01.wav", 2.0);
        Resources::setRoot(dir);
        Time::reset();
        // An empty builder lets a reload run without adding nodes of its own.
        scene.setBuilder([](Scene&) {});
        Scene::setCurrent(&scene);
        log::captureInto(&logLines);
    }
    void TearDown() override {
        log::captureInto(nullptr);
        // Cleared while it is still the current scene and before the resource files are deleted.
        scene.clear();
        Scene::setCurrent(nullptr);
        Resources::setRoot(savedRoot);
        fs::remove_all(dir);
    }
    // Frames of a quarter second: exact in binary, so fade boundaries land on frames.
    void run(AudioService* audio, float seconds) {
        // Rounds to whole frames: 1.75 s gives 7 and 0 s gives none, so a test can also look at
        // the state right after a call.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.25f)); i < n; ++i) {
            Time::advance(0.25f);
            audio->update();
        }
    }
    // Matches a whole line, so the expected text must include the "error: " prefix.
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

}  // namespace

TEST_F(AudioServiceTest, CreationAddsSilentMusicPlayersAnEffectPlayerAndTakesOverTheCamerasSource) {
    SceneNode* camera = scene.createRoot("Main Camera");
    camera->tag = "MainCamera";
    camera->addComponent<Camera>();
    auto* cameraSource = camera->addComponent<AudioSource>();
    cameraSource->outputAudioMixerGroup = "Music";
    camera->addComponent<AudioListener>();

    // The camera has to be complete by now, because the first call creates the service and that is
    // when the camera's source is taken over.
    AudioService* audio = AudioService::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(cameraSource->enabled());
    EXPECT_EQ(audio->mixer, "Music");
    // Two players let one track fade out while the next fades in. The assertion also guards the
    // indexing below.
    ASSERT_EQ(audio->AudioSources.size(), 2u);
    for (auto& player : audio->AudioSources) {
        ASSERT_TRUE(player);
        EXPECT_FLOAT_EQ(player->volume(), 0.0f);
        EXPECT_TRUE(player->loop());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->outputAudioMixerGroup, "Music");
    }
    EXPECT_NE(audio->AudioSources[0].get(), audio->AudioSources[1].get());
    ASSERT_TRUE(audio->SeAudioSource);
    EXPECT_FLOAT_EQ(audio->SeAudioSource->volume(), 1.0f);
    EXPECT_FALSE(audio->SeAudioSource->loop());
    EXPECT_EQ(audio->CurrentAudioSource.get(), nullptr);
    // The camera already hears the scene.
    EXPECT_EQ(audio->node()->getComponent<AudioListener>(), nullptr);
}

TEST_F(AudioServiceTest, AListenerIsAddedWhenTheSceneHasNoEnabledOne) {
    auto* disabled = scene.createRoot("Ears")->addComponent<AudioListener>();
    disabled->setEnabled(false);
    AudioService* audio = AudioService::Instance();
    EXPECT_NE(audio->node()->getComponent<AudioListener>(), nullptr);
    // With no camera source to take over there is no mixer group, which is kept apart from an
    // empty name.
    EXPECT_FALSE(audio->mixer.has_value());
}

TEST_F(AudioServiceTest, ItIsOneServiceThatOutlivesASceneReload) {
    AudioService* audio = AudioService::Instance();
    EXPECT_EQ(audio->node()->name, "AudioService");
    audio->PlayBgm(kRace);
    // The reload is carried out by the call after this one. Getting the same pointer back then
    // shows that the service was not rebuilt with the scene.
    scene.reload();
    scene.performReloadIfRequested();
    EXPECT_EQ(AudioService::Instance(), audio);
    ASSERT_TRUE(audio->CurrentAudioSource);
    EXPECT_TRUE(audio->CurrentAudioSource->isPlaying());  // the music carries on
}

TEST_F(AudioServiceTest, MissingClipsAreLoggedAndNothingPlays) {
    AudioService* audio = AudioService::Instance();
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing, and it lets
        // calls with different arguments share one table.
        void (*call)(AudioService*);
        const char* line;
    };
    for (const Case& c : {
             Case{[](AudioService* a) { a->PlayBgm("Nope"); }, "error: BGM名[Nope]が見つかりません。"},
             Case{[](AudioService* a) { a->PlayBgmCrossFade("Nope"); },
                  "error: BGM名[Nope]が見つかりません。"},
             Case{[](AudioService* a) { a->PlaySe("Nope", 1, 1); }, "error: SE名[Nope]が見つかりません。"},
         }) {
        // The first two cases expect the same text, so without this the second would pass on the
        // line left by the first.
        logLines.clear();
        c.call(audio);
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
    EXPECT_FALSE(audio->isExistBgm("Nope"));
    EXPECT_FALSE(audio->isExistSe(kRace + "/.."));  // refused by the resource lookup, not loaded
    // A failed lookup leaves no empty entry behind, so the cache holds loaded clips only.
    EXPECT_TRUE(audio->AudioClipDict.empty());
    EXPECT_EQ(audio->CurrentAudioSource.get(), nullptr);
    EXPECT_EQ(audio->SeAudioSource->activeOneShots(), 0);
}

TEST_F(AudioServiceTest, ClipsAreLoadedOnceAndCachedByTheirOwnName) {
    AudioService* audio = AudioService::Instance();
    audio->LoadBgm(kRace);
    ASSERT_EQ(audio->AudioClipDict.count(kRace), 1u);
    auto cached = audio->AudioClipDict[kRace];
    EXPECT_TRUE(audio->isExistBgm(kRace));
    audio->PlayBgm(kRace);
    // The same pointer shows that playing reused the loaded clip instead of reading the file
    // again.
    EXPECT_EQ(audio->AudioClipDict[kRace], cached);
    EXPECT_EQ(audio->CurrentAudioSource->clip(), cached);
    // One cache for both folders: a name already cached is found whichever folder is asked.
    EXPECT_TRUE(audio->isExistSe(kRace));
    // Keys carry no folder, so a track and an effect of the same name would share one entry.
    EXPECT_EQ(audio->AudioClipDict.size(), 1u);
}

TEST_F(AudioServiceTest, PlayBgmStartsAtOnceAndDoesNotRestartTheSameTrack) {
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm(kRace);
    AudioSource* first = audio->CurrentAudioSource.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);

    audio->PlayBgm(kRace);
    EXPECT_EQ(audio->CurrentAudioSource.get(), first);  // a restart would take the other player

    // A different track goes to the other player and the first one stops within this call; no
    // frame has to pass.
    audio->PlayBgm(kOther);
    AudioSource* second = audio->CurrentAudioSource.get();
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->clip()->name(), kOther);
}

TEST_F(AudioServiceTest, CrossFadeVolumesFollowTheOverlapRatio) {
    struct Sample {
        float ratio, at;  // seconds after the cross-fade began
        float oldVolume;
        // Still true on the frame that brings the volume to 0, at 3 s. The stop comes a frame
        // later, at 3.25 s.
        bool oldPlaying;
        float newVolume;
        // Turns true when the wait is over, while the volume is still 0: at half overlap false at
        // 1.25 s and true at 1.5 s.
        bool newPlaying;
    };
    // A fade lasts 3 s and the new track waits 3 * (1 - ratio) seconds. The old volume is 1 - t /
    // 3, so 1.25 s gives 7/12. The new one is (t - wait) / 3, so at half overlap 3.25 s gives 1.75
    // / 3, again 7/12. Both stay within 0 and 1.
    const std::vector<Sample> samples = {
        // Full overlap: one falls while the other rises.
        {1.0f, 0.0f, 1.0f, true, 0.0f, true},
        {1.0f, 1.5f, 0.5f, true, 0.5f, true},
        {1.0f, 3.0f, 0.0f, true, 1.0f, true},
        {1.0f, 3.25f, 0.0f, false, 1.0f, true},
        // Half overlap: the new track waits 1.5 s, then takes 3 s to reach full volume.
        {0.5f, 1.25f, 7.0f / 12.0f, true, 0.0f, false},
        {0.5f, 1.5f, 0.5f, true, 0.0f, true},
        {0.5f, 3.0f, 0.0f, true, 0.5f, true},
        {0.5f, 3.25f, 0.0f, false, 7.0f / 12.0f, true},
        {0.5f, 4.5f, 0.0f, false, 1.0f, true},
    };
    for (const Sample& s : samples) {
        // Each sample starts from an empty scene and a reset clock, so no fade or volume carries
        // over. The service has to be fetched again afterwards.
        scene.clear();
        Time::reset();
        AudioService* audio = AudioService::Instance();
        audio->CrossFadeRatio = s.ratio;
        // Starts at full volume at once, which gives the fade-out its starting point of 1.
        audio->PlayBgm(kRace);
        AudioSource* oldPlayer = audio->CurrentAudioSource.get();
        audio->PlayBgmCrossFade(kOther);
        // Already the new player, even when its track is still waiting to start.
        AudioSource* newPlayer = audio->CurrentAudioSource.get();
        ASSERT_NE(oldPlayer, newPlayer);
        run(audio, s.at);
        SCOPED_TRACE(testing::Message() << "ratio " << s.ratio << " at " << s.at << " s");
        EXPECT_NEAR(oldPlayer->volume(), s.oldVolume, 1e-5);
        EXPECT_EQ(oldPlayer->isPlaying(), s.oldPlaying);
        EXPECT_NEAR(newPlayer->volume(), s.newVolume, 1e-5);
        EXPECT_EQ(newPlayer->isPlaying(), s.newPlaying);
    }
}

TEST_F(AudioServiceTest, CrossFadeToTheSameTrackOrWhileMutedChangesNothing) {
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm(kRace);
    AudioSource* current = audio->CurrentAudioSource.get();
    audio->PlayBgmCrossFade(kRace);
    // The requested track is already current, so neither fade may begin. Otherwise the track would
    // fade against itself.
    EXPECT_FALSE(audio->hasFadeIn());
    EXPECT_FALSE(audio->hasFadeOut());
    audio->SetMuteMode(true);
    audio->PlayBgmCrossFade(kOther);
    // A muted request is dropped, not queued: the current player stays the same.
    EXPECT_EQ(audio->CurrentAudioSource.get(), current);
    EXPECT_FALSE(audio->hasFadeIn());
}

TEST_F(AudioServiceTest, StopBgmFadesOutAndThenEmptiesThePlayer) {
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm(kRace);
    AudioSource* player = audio->CurrentAudioSource.get();
    audio->StopBgm();
    // Halfway through the 3 s fade, hence volume 0.5 with the clip still in place.
    run(audio, 1.5f);
    EXPECT_NEAR(player->volume(), 0.5f, 1e-5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NE(player->clip(), nullptr);
    EXPECT_TRUE(audio->hasFadeOut());
    // Brings the total to 3.25 s, one frame past the end of the fade, which is when the player is
    // stopped and emptied.
    run(audio, 1.75f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->clip(), nullptr);
    EXPECT_FALSE(audio->hasFadeOut());
    // The emptied player no longer holds the track, so asking for it starts it again.
    audio->PlayBgm(kRace);
    EXPECT_TRUE(audio->CurrentAudioSource->isPlaying());
}

TEST_F(AudioServiceTest, StopBgmImmediatelyStopsAtOnceAndForgetsTheFadeWithoutStoppingIt) {
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm(kRace);
    AudioSource* player = audio->CurrentAudioSource.get();
    audio->StopBgm();
    run(audio, 1.0f);
    audio->StopBgmImmediately();
    for (auto& p : audio->AudioSources) EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(audio->CurrentAudioSource.get(), nullptr);
    // Tells whether a fade is being tracked, not whether one is still running.
    EXPECT_FALSE(audio->hasFadeOut());
    audio->stopFadeOut();  // nothing tracked to stop
    // The immediate stop leaves the clip in the player; it is the end of the fade that removes it.
    EXPECT_NE(player->clip(), nullptr);
    // With the 1 s already run this makes 3.25 s, the frame on which a 3 s fade empties its
    // player.
    run(audio, 2.25f);  // the forgotten fade still runs to its end
    EXPECT_EQ(player->clip(), nullptr);
    EXPECT_FLOAT_EQ(player->volume(), 0.0f);
}

TEST_F(AudioServiceTest, StoppingAFadeLeavesThePlayerWhereItWas) {
    AudioService* audio = AudioService::Instance();
    // Nothing is playing yet, so this is a plain fade-in from 0 that starts without a wait.
    audio->PlayBgmCrossFade(kRace);
    AudioSource* player = audio->CurrentAudioSource.get();
    run(audio, 0.75f);
    audio->stopFadeIn();
    EXPECT_FALSE(audio->hasFadeIn());
    run(audio, 1.0f);
    // 0.75 s of a 3 s fade is 0.25. Had the fade gone on through the extra second, the volume
    // would be about 0.58.
    EXPECT_NEAR(player->volume(), 0.25f, 1e-5);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioServiceTest, MuteBlocksNewSoundsKeepsTheTrackAndUnmuteRestoresFullVolume) {
    AudioService* audio = AudioService::Instance();
    audio->PlayBgm(kRace);
    AudioSource* player = audio->CurrentAudioSource.get();
    audio->SetMuteMode(true);
    EXPECT_TRUE(audio->IsMuteMode());
    EXPECT_FLOAT_EQ(audio->TargetVolume, 0.0f);
    for (auto& p : audio->AudioSources) EXPECT_FLOAT_EQ(p->volume(), 0.0f);
    // Muting only silences the track. It keeps playing, so unmuting does not have to start it
    // again.
    EXPECT_TRUE(player->isPlaying());
    audio->PlayBgm(kOther);
    audio->PlaySe("Toy01", 1, 1);
    EXPECT_EQ(audio->CurrentAudioSource.get(), player);
    EXPECT_EQ(audio->SeAudioSource->activeOneShots(), 0);

    audio->SetMuteMode(false);
    audio->CurrentAudioSource->setVolume(0.3f);  // as the settings screen does
    // Unmuting while not muted still has an effect: it puts both players back to 1, overwriting
    // the 0.3 just set.
    audio->SetMuteMode(false);
    EXPECT_FALSE(audio->IsMuteMode());
    for (auto& p : audio->AudioSources) EXPECT_FLOAT_EQ(p->volume(), 1.0f);
}

TEST_F(AudioServiceTest, EffectsOverlapOnTheEffectPlayer) {
    AudioService* audio = AudioService::Instance();
    audio->SeAudioSource->setVolume(0.4f);  // the player's sound setting
    audio->PlaySe("Toy01", 1.0f, 1.0f);
    audio->PlaySe("Toy01", 1.5f, 1.0f);
    EXPECT_EQ(audio->SeAudioSource->activeOneShots(), 2);
    // Pitch belongs to the player, not to the single effect, so the value of the latest call is
    // the one left.
    EXPECT_FLOAT_EQ(audio->SeAudioSource->pitch(), 1.5f);  // kept, though the mixer can't bend it
    // The effect's own volume argument of 1 must not overwrite the player's 0.4.
    EXPECT_FLOAT_EQ(audio->SeAudioSource->volume(), 0.4f);
    EXPECT_EQ(audio->AudioClipDict.count("Toy01"), 1u);
    EXPECT_FALSE(audio->SeAudioSource->isPlaying());  // one-shots leave the player's own clip alone
}

TEST_F(AudioServiceTest, DebugOverlayListsCachedClipsAndItsButtonsDriveTheMusic) {
    AudioService* audio = AudioService::Instance();
    // No value at all while debug mode is off, as opposed to an overlay with nothing in it.
    EXPECT_FALSE(audio->debugOverlay().has_value());
    audio->DebugMode = true;
    auto empty = audio->debugOverlay();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ((std::vector<float>{empty->box.x, empty->box.y, empty->box.w, empty->box.h}),
              (std::vector<float>{10, 10, 200, 50}));
    ASSERT_EQ(empty->labels.size(), 1u);
    EXPECT_EQ(empty->labels[0].text, "Audio clips not found.");

    // Loaded but not played, so the list holds one clip that is current and one that is not.
    audio->LoadBgm(kOther);
    audio->PlayBgm(kRace);
    audio->TimeToFade = 2.5f;
    auto o = audio->debugOverlay();
    ASSERT_TRUE(o.has_value());
    // 25 for each cached clip plus a fixed 150, so two clips give 200.
    EXPECT_FLOAT_EQ(o->box.h, 25 * 2 + 150);
    std::vector<std::string> texts;
    for (auto& l : o->labels) texts.push_back(l.text);
    // Three settings come first, then a row for each clip, with X marking the current track. The
    // first clip row is therefore label 3.
    EXPECT_EQ(texts, (std::vector<std::string>{"Target Volume : 1.00", "Time to Fade : 2.50",
                                               "Crossfade Ratio : 1.00", "[X] " + kRace, "[_] " + kOther}));
    EXPECT_FLOAT_EQ(o->labels[3].rect.y, 100);
    EXPECT_FLOAT_EQ(o->labels[4].rect.y, 125);
    std::vector<std::string> buttons;
    for (auto& b : o->buttons) buttons.push_back(b.text);
    // A Play button for each clip, in the order of the rows, then the two stop buttons. Index 1
    // thus plays the other track and index 3 stops at once.
    EXPECT_EQ(buttons, (std::vector<std::string>{"Play", "Play", "Stop", "Stop Immediately"}));

    o->buttons[1].onClick();  // Play the other track
    EXPECT_EQ(audio->CurrentAudioSource->clip()->name(), kOther);
    // The overlay was built before the first click, yet its buttons still act on the service's
    // present state.
    o->buttons[3].onClick();
    EXPECT_EQ(audio->CurrentAudioSource.get(), nullptr);
}
