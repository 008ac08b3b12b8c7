/*
 * Calls each vibration function in turn and compares what the haptics layer records. Three things
 * decide the result: the platform, which a test can override to act as Android, a connected
 * gamepad, and the player's vibration setting, which silences everything when off. The recorded
 * history, the override and the gamepad state are global, so the fixture resets them and the
 * helper clears the history before each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/sdk/Haptics.hpp"
#include "services/VibrationWrapper.hpp"

using namespace Tumblepaw;
using H = engine::Haptics;

namespace {
// No platform is overridden in SetUp, so a test that sets nothing sees the desktop's behaviour.
// The config data is created here because it holds the vibration setting that the tests switch.
class VibrationWrapperTest : public ::testing::Test {
protected:
    engine::Scene scene;
    DatabaseManager* db = nullptr;
    void SetUp() override {
        engine::Scene::setCurrent(&scene);
        db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        db->userConfigData = std::make_shared<PermanentUserConfigData>();
        H::clearHistory();
    }
    void TearDown() override {
        // Removes the override, so the next test gets the real platform again.
        VibrationWrapper::overridePlatform(std::nullopt);
        engine::Gamepad::reset();
        H::clearHistory();
        engine::Scene::setCurrent(nullptr);
    }
    // What each call plays.
    std::vector<std::vector<int>> playAll() {
        // The order fixes the positions in the result, and the plain vibration has to stay last,
        // since a test reads it with back(). Impact 9 is outside the known strengths 0 to 3.
        struct Call {
            std::function<void()> call;
        } calls[] = {{[] { VibrationWrapper::impact(0); }}, {[] { VibrationWrapper::impact(1); }},
                     {[] { VibrationWrapper::impact(2); }}, {[] { VibrationWrapper::impact(3); }},
                     {[] { VibrationWrapper::impact(9); }}, {[] { VibrationWrapper::selection(); }},
                     {[] { VibrationWrapper::success(); }}, {[] { VibrationWrapper::warning(); }},
                     {[] { VibrationWrapper::failure(); }}, {[] { VibrationWrapper::vibrate(); }}};
        std::vector<std::vector<int>> out;
        for (const Call& c : calls) {
            // Cleared for each call, so an entry holds only what that call played, and an empty
            // one means it was ignored.
            H::clearHistory();
            c.call();
            out.push_back(H::history());
        }
        return out;
    }
};
}  // namespace

TEST_F(VibrationWrapperTest, AndroidPlaysEachPatternByKind) {
    VibrationWrapper::overridePlatform(true);
    EXPECT_TRUE(VibrationWrapper::canVibration());
    // Strengths 0 and 1 both play the light impact, 2 the medium and 3 the heavy one; an unknown
    // strength such as 9 falls back to light.
    EXPECT_EQ(playAll(), (std::vector<std::vector<int>>{{H::LIGHT_IMPACT},
                                                        {H::LIGHT_IMPACT},
                                                        {H::MEDIUM_IMPACT},
                                                        {H::HEAVY_IMPACT},
                                                        {H::LIGHT_IMPACT},
                                                        {H::SELECTION},
                                                        {H::SUCCESS},
                                                        {H::WARNING},
                                                        {H::FAILURE},
                                                        {H::VIBRATE}}));
}

TEST_F(VibrationWrapperTest, ElsewhereOnlyThePlainVibrationPlays) {
    EXPECT_FALSE(VibrationWrapper::canVibration());  // this desktop build
    auto played = playAll();
    EXPECT_EQ(played.back(), std::vector<int>{H::VIBRATE});
    // Takes off the plain vibration, the one call that plays here, so that the remaining nine must
    // all be empty.
    played.pop_back();
    for (const auto& p : played) EXPECT_TRUE(p.empty());
}

TEST_F(VibrationWrapperTest, VibrationSwitchedOffPlaysNothing) {
    VibrationWrapper::overridePlatform(true);
    // The setting outranks the platform: even the plain vibration, which plays everywhere else, is
    // silent.
    db->userConfigData->vibration = false;
    for (const auto& p : playAll()) EXPECT_TRUE(p.empty());
}

// A desktop's motor is a gamepad's: with one plugged in every pattern plays and rumbles it, unless
// vibration is switched off; unplugged, only the plain vibration is recorded.
TEST_F(VibrationWrapperTest, OnADesktopAGamepadPlaysThePatterns) {
    struct Case {
        bool pad, on;
        size_t patterns;
    } cases[] = {{true, true, 10}, {true, false, 0}, {false, true, 1}};
    for (const Case& c : cases) {
        // Also sets the rumble count back, so the check below counts this case alone.
        engine::Gamepad::reset();
        engine::Gamepad::injectConnected(c.pad ? std::optional(engine::Gamepad::Style::Xbox) : std::nullopt);
        db->userConfigData->vibration = c.on;
        // Having a motor depends on the gamepad only, so it stays true with vibration switched
        // off.
        EXPECT_EQ(VibrationWrapper::hasMotor(), c.pad);
        size_t played = 0;
        // Each call records at most one pattern here, so the sum is the number of calls that
        // played: 10 with a pad, 0 when switched off, 1 without a pad. That last one is recorded
        // but rumbles nothing.
        for (const auto& p : playAll()) played += p.size();
        EXPECT_EQ(played, c.patterns) << "pad " << c.pad << ", vibration " << c.on;
        EXPECT_EQ(engine::Gamepad::rumbles(), c.pad && c.on ? 10 : 0)
            << "pad " << c.pad << ", vibration " << c.on;
    }
}
