/*
 * Tests audio clips, sources and the shared device, by default on SDL's dummy driver, which needs
 * no sound card. The fixture writes two tones into a temporary directory and makes that the
 * resource root. The tests then put sources in a Scene, play them, and read the result from the
 * source or straight from the mixer. Resource root, log capture and SDL_AUDIODRIVER are shared by
 * the whole process, so a change to them is undone at the end of the test. The later tests also
 * close the device first, because only a new open meets the conditions they set up.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "platform/AudioTestTone.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("snoutville-audio-" + std::to_string(::getpid()));
    // The root in force before SetUp: TearDown restores it, and the shipped clips are found under
    // it.
    fs::path savedRoot;

    // The final 0 means a driver already chosen in the environment is kept.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        savedRoot = Resources::root();
        // Two seconds outlast the checks made right after play(); the 0.05 s blip is for seeing a
        // clip run out.
        writeTone(dir / "Audio/SE/Long.wav", 2.0);
        writeTone(dir / "Audio/SE/Blip.wav", 0.05);
        Resources::setRoot(dir);
        Time::reset();
    }
    void TearDown() override {
        // The root moves back before the directory it points to is deleted.
        Resources::setRoot(savedRoot);
        fs::remove_all(dir);
    }
    // Each call adds its own root node, so one scene can hold many sources. Looping is the default
    // so that a source goes on until a test stops it.
    AudioSource* source(Scene& s, const std::string& clip = "Audio/SE/Long", bool loop = true) {
        auto* src = s.createRoot("Player")->addComponent<AudioSource>();
        src->setClip(AudioClip::load(clip));
        src->setLoop(loop);
        return src;
    }
};

}  // namespace

TEST_F(AudioTest, ClipHasTheLastPathStepAsNameAndItsLengthInSeconds) {
    auto clip = AudioClip::load("Audio/SE/Long");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Long");
    EXPECT_NEAR(clip->length(), 2.0f, 0.01f);
    EXPECT_NE(clip->chunk(), nullptr);
    EXPECT_EQ(AudioClip::load("Audio/SE/Missing"), nullptr);
}

TEST_F(AudioTest, EveryShippedClipDecodes) {
    // SetUp pointed the root at the generated tones; this goes back to the real assets.
    Resources::setRoot(savedRoot);
    struct Case {
        const char* path;
        float minLength, maxLength;
    };
    // Bounds are in seconds and deliberately wide: they catch a clip that decodes to almost
    // nothing or far too much, not a small edit.
    for (const Case& c : {Case{"Audio/BGM/Enjoying the Race", 30, 120}, Case{"Audio/SE/Toy01", 0.05f, 1.5f},
                          Case{"Audio/SE/Toy02", 0.05f, 1.5f}, Case{"Audio/SE/Toy03", 0.05f, 1.5f},
                          Case{"Audio/SE/Toy04", 0.05f, 1.5f}, Case{"Audio/SE/Yeah_2", 0.2f, 2.0f},
                          Case{"Audio/SE/Wow_2", 0.2f, 2.0f}, Case{"Audio/SE/NOUSE_pafupafu", 0.2f, 2.0f}}) {
        auto clip = AudioClip::load(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_GE(clip->length(), c.minLength) << c.path;
        EXPECT_LE(clip->length(), c.maxLength) << c.path;
    }
}

TEST_F(AudioTest, PlayStopAndANonLoopingClipEndsByItself) {
    Scene s;
    AudioSource* looped = source(s);
    AudioSource* once = source(s, "Audio/SE/Blip", false);
    EXPECT_FALSE(looped->isPlaying());
    looped->play();
    once->play();
    EXPECT_TRUE(looped->isPlaying());
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    // The mixer runs in real time, even on the silent driver.
    for (int i = 0; i < 100 && once->isPlaying(); ++i) SDL_Delay(20);
    // The wait above lasts at most 100 × 20 ms = 2 s, ample for a 0.05 s clip; if it runs out,
    // this check fails.
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioTest, SourcesHaveTheirOwnChannelsWithTheirOwnVolumes) {
    Scene s;
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    // More than the mixer's initial eight channels.
    for (int i = 0; i < 20; ++i) {
        sources.push_back(source(s));
        // Even sources play at full volume and odd ones at half, so sources 0 and 1 below give one
        // of each.
        sources.back()->setVolume(i % 2 ? 0.5f : 1.0f);
        sources.back()->play();
        channels.insert(sources.back()->channel());
    }
    // A set drops duplicates, so 20 entries mean that no two sources share a channel. One of them
    // could still be -1, hence the next check.
    EXPECT_EQ(channels.size(), 20u);
    EXPECT_EQ(channels.count(-1), 0u);
    // Passing -1 as the volume only asks for the current one and changes nothing.
    EXPECT_EQ(Mix_Volume(sources[0]->channel(), -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(sources[1]->channel(), -1), MIX_MAX_VOLUME / 2);
    sources[1]->setVolume(2.0f);  // clamped
    EXPECT_FLOAT_EQ(sources[1]->volume(), 1.0f);
    EXPECT_EQ(Mix_Volume(sources[1]->channel(), -1), MIX_MAX_VOLUME);
    for (AudioSource* src : sources) EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapWithoutTouchingTheClipAndStopWithTheSource) {
    Scene s;
    AudioSource* src = source(s);
    src->setVolume(0.5f);
    src->play();
    auto shot = AudioClip::load("Audio/SE/Long");
    src->playOneShot(shot, 0.5f);
    src->playOneShot(shot, 1.0f);
    // Both shots use the same two-second clip, so neither has ended by now and each is counted by
    // itself.
    EXPECT_EQ(src->activeOneShots(), 2);
    EXPECT_TRUE(src->isPlaying());
    src->stop();
    EXPECT_EQ(src->activeOneShots(), 0);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ChangingTheClipOrDisablingStopsAndDestroyingFreesTheChannel) {
    Scene s;
    AudioSource* src = source(s);
    src->play();
    src->setClip(AudioClip::load("Audio/SE/Blip"));
    EXPECT_FALSE(src->isPlaying());
    // Played again so that the stop checked next can only come from disabling. The source still
    // loops, so the short clip does not end by itself.
    src->play();
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());

    AudioSource* other = source(s);
    other->play();
    // The number is kept because the source is gone after the flush.
    int channel = other->channel();
    other->node()->destroy();
    s.flushDestroyed();
    AudioSource* next = source(s);
    next->play();
    // Getting the same number again shows that the destroyed source gave its channel back.
    EXPECT_EQ(next->channel(), channel);
}

TEST_F(AudioTest, WithoutASoundDeviceEverythingPlaysSilentlyAfterOneWarning) {
    std::vector<std::string> lines;
    log::captureInto(&lines);
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // A copy, because the setenv below may invalidate the pointer that getenv returned.
    std::string savedDriver = saved ? saved : "";
    AudioDevice::close();
    AudioDevice::useSilentDriver(false);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys the scene and its sources before the device is closed.
        Scene s;
        AudioSource* src = source(s);  // opens the device again
        src->play();
        EXPECT_TRUE(AudioDevice::isSilent());
        EXPECT_TRUE(src->isPlaying());
        // A second source on the silent device must not add a second warning.
        source(s)->play();
    }
    AudioDevice::close();
    setenv("SDL_AUDIODRIVER", savedDriver.empty() ? "dummy" : savedDriver.c_str(), 1);
    log::captureInto(nullptr);
    int warnings = 0;
    // rfind from position 0 matches only at the start of the line, and each match adds 1.
    for (auto& l : lines) warnings += l.rfind("warning: audio: no sound device", 0) == 0;
    EXPECT_EQ(warnings, 1);
}

// On a machine without a sound card the real drivers are tried and fail: the player reads one
// warning from us and nothing from the sound libraries.
TEST_F(AudioTest, NoSoundCardIsOneWarningWithoutLibraryNoise) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string savedDriver = saved ? saved : "dummy";
    AudioDevice::close();
    AudioDevice::useSilentDriver(false);
    unsetenv("SDL_AUDIODRIVER");
    fs::path errFile = dir / "stderr.txt";
    std::fflush(stderr);
    // Libraries may write to descriptor 2 directly, so the descriptor itself is redirected; `keep`
    // holds the original for putting it back.
    int keep = ::dup(2);
    FILE* err = std::fopen(errFile.c_str(), "w");
    ASSERT_TRUE(err);
    ::dup2(::fileno(err), 2);
    std::vector<std::string> lines;
    log::captureInto(&lines);
    AudioDevice::open();
    // Read before the device is closed, as the skip below depends on it.
    const bool silent = AudioDevice::isSilent();
    log::captureInto(nullptr);
    // Flushed while descriptor 2 still leads to the file, so buffered text ends up there.
    std::fflush(stderr);
    ::dup2(keep, 2);
    ::close(keep);
    std::fclose(err);
    AudioDevice::close();
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    // GTEST_SKIP returns from the test, so it comes after stderr, the log and the driver are
    // restored.
    if (!silent) GTEST_SKIP() << "this machine has a sound device";

    std::ifstream in(errFile);
    std::string printed((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    int warnings = 0;
    for (auto& l : lines) warnings += l.rfind("warning: audio:", 0) == 0;
    EXPECT_EQ(warnings, 1);
}

// The window opens the device on a thread of its own: what is played before it is up neither
// waits nor is lost. Music starts once the device is; a clip loaded early decodes then.
TEST_F(AudioTest, PlayedBeforeTheDeviceIsUpTheMusicStartsWhenItIs) {
    AudioDevice::close();
    AudioDevice::openInBackground();
    {
        Scene s;
        AudioSource* music = source(s);
        AudioSource* gone = source(s);
        music->play();
        gone->play();
        gone->stop();  // stopped while waiting: stays stopped
        // True whether the start is still pending or the device came up in the meantime.
        EXPECT_TRUE(music->isPlaying());
        // Waits for about a second at most (500 × 2 ms); the assertion after it turns a timeout
        // into a failure.
        for (int i = 0; i < 500 && AudioDevice::opening(); ++i) {
            AudioDevice::poll();
            SDL_Delay(2);
        }
        ASSERT_FALSE(AudioDevice::opening());
        ASSERT_TRUE(AudioDevice::isOpen());
        // Must stop the test here: given -1, Mix_Playing counts the playing channels of the whole
        // mixer, which would answer a different question.
        ASSERT_GE(music->channel(), 0);
        EXPECT_TRUE(Mix_Playing(music->channel()));
        EXPECT_NEAR(music->clip()->length(), 2.0f, 0.01f);
        // The device may already be up when `gone` plays (a slow build), so judge by what plays.
        EXPECT_FALSE(gone->isPlaying());
    }
    AudioDevice::close();
}
