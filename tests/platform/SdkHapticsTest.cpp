/*
 * Checks what haptic calls record, log and send to a gamepad. The first test goes by the history
 * and the log alone; the second attaches a virtual SDL pad whose rumble callback counts what
 * arrives. Haptics and Gamepad keep global state, so the tests clear it around their work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/input/Gamepad.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Haptics.hpp"

using namespace engine;

TEST(SdkHapticsTest, KindsPlayByNumberAndUnknownNumbersPlayNothing) {
    std::vector<std::string> log;
    log::captureInto(&log);
    Haptics::clearHistory();
    // Ten numbers are played: 0 to 6 are kinds and reach the history, while -2, -1 and 7 each log
    // a warning and leave no entry.
    for (int kind = -2; kind <= 7; ++kind) Haptics::play(kind);
    Haptics::vibrate();
    log::captureInto(nullptr);

    EXPECT_EQ(Haptics::history(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, Haptics::VIBRATE}));
    const char* names[] = {"selection",    "success",       "warning",      "failure",
                           "light impact", "medium impact", "heavy impact", "vibration"};
    int warnings = 0;
    std::vector<std::string> played;
    for (const auto& l : log) {
        if (l.rfind("warning: ", 0) == 0) ++warnings;
        // "HAPTIC " is 7 characters long, so the rest of the line is the name played.
        if (auto at = l.find("HAPTIC "); at != std::string::npos) played.push_back(l.substr(at + 7));
    }
    EXPECT_EQ(played, std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(warnings, 3);  // -2, -1 (a plain vibration is not a kind) and 7
    Haptics::clearHistory();
}

namespace {
// Filled by padRumble through the userdata pointer; low and high hold the latest call's values, so
// a test must read them before the next one.
struct PadRumble {
    int calls = 0;
    uint16_t low = 0, high = 0;
};
int padRumble(void* user, uint16_t low, uint16_t high) {
    auto* r = static_cast<PadRumble*>(user);
    ++r->calls;
    r->low = low;
    r->high = high;
    // Zero tells SDL that the rumble worked.
    return 0;
}
}  // namespace

// A pad comes and goes while the game runs: it rumbles from its arrival, its kind picks the
// glyphs, and nothing is sent to it once it is unplugged.
TEST(SdkHapticsTest, AHotPluggedGamepadRumblesUntilItIsUnplugged) {
    Gamepad::reset();
    Gamepad::open();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << SDL_GetError();
    // Gamepad learns of pads through handleEvent, so attaching or detaching one shows in
    // connected() only after a pump.
    auto pump = [] {
        SDL_PumpEvents();
        for (SDL_Event e; SDL_PollEvent(&e);) Gamepad::handleEvent(e);
    };
    pump();
    ASSERT_FALSE(Gamepad::connected());
    PadRumble rumble;
    // The counter isn't reset here, so later checks compare with this starting value.
    const int before = Haptics::rumbles();
    Haptics::play(Haptics::LIGHT_IMPACT);  // no pad yet: recorded only
    EXPECT_EQ(Haptics::rumbles(), before);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x054c;  // a PlayStation pad
    desc.product_id = 0x09cc;
    // SDL hands this pointer to each rumble call, so rumble must outlive the attached pad.
    desc.userdata = &rumble;
    desc.Rumble = padRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_TRUE(Gamepad::connected());
    EXPECT_EQ(Gamepad::style(), Gamepad::Style::PlayStation);

    Haptics::play(Haptics::MEDIUM_IMPACT);
    Haptics::vibrate();
    EXPECT_EQ(rumble.calls, 2);
    EXPECT_EQ(rumble.low, 0xFFFF);  // full strength for a plain vibration
    EXPECT_EQ(Haptics::rumbles(), before + 2);
    EXPECT_EQ(Haptics::history().back(), Haptics::VIBRATE);

    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_FALSE(Gamepad::connected());
    Haptics::play(Haptics::MEDIUM_IMPACT);
    // Still 2: the play after unplugging didn't reach the callback.
    EXPECT_EQ(rumble.calls, 2);
    Gamepad::close();
    Gamepad::reset();
    Haptics::clearHistory();
}
