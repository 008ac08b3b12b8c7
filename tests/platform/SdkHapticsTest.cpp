#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/sdk/Haptics.hpp"

using namespace engine;

TEST(SdkHapticsTest, KindsPlayByNumberAndUnknownNumbersPlayNothing) {
    std::vector<std::string> log;
    log::captureInto(&log);
    Haptics::clearHistory();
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
        if (auto at = l.find("HAPTIC "); at != std::string::npos) played.push_back(l.substr(at + 7));
    }
    EXPECT_EQ(played, std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(warnings, 3);  // -2, -1 (a plain vibration is not a kind) and 7
    Haptics::clearHistory();
}
