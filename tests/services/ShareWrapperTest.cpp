/*
 * Checks two halves of sharing: the text and image handed to the share sheet, and the screenshot
 * that can supply such an image. The share tests read the sheet's static history, so it is cleared
 * before and after use. The screenshot test runs a bare engine on a temporary folder and steps
 * frames by hand to time the callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/SdkTestDir.hpp"
#include "core/AppDefine.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "services/ScreenShot.hpp"
#include "services/ShareWrapper.hpp"

using namespace Tumblepaw;

namespace {

std::vector<std::string> splitLines(const std::string& s) {
    // Starting with one empty line keeps back() valid from the first character, and a trailing
    // newline yields a final empty line.
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}
}  // namespace

TEST(ShareWrapperTest, TheShareTextIsTheMessageThenTitleAndTheGamesOwnPage) {
    engine::ShareSheet::clearHistory();
    ShareWrapper::share("I'm playing!");
    ShareWrapper::share("New Friend!\nPip", "/data/screenShotNormal.png");

    const auto& shares = engine::ShareSheet::history();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(splitLines(shares[0].text),
              (std::vector<std::string>{"I'm playing!", "[App]Snoutville Stars", AppDefine::HOMEPAGE_URL()}));
    // With an empty page address the comparison above would still pass on a blank last line.
    EXPECT_FALSE(AppDefine::HOMEPAGE_URL().empty());
    EXPECT_EQ(shares[0].link, "");
    EXPECT_EQ(shares[0].imagePath, "");
    EXPECT_EQ(shares[1].text, ShareWrapper::makeMessage("New Friend!\nPip"));
    // The message brings two lines of its own, then the title and the page add one each: 2 + 1 + 1
    // = 4.
    EXPECT_EQ(splitLines(shares[1].text).size(), 4u);
    EXPECT_EQ(shares[1].imagePath, "/data/screenShotNormal.png");
    engine::ShareSheet::clearHistory();
}

TEST(ShareWrapperTest, AScreenshotLandsInTheDataFolderAndItsPathArrivesSevenTenthsLater) {
    SdkTestDir dir;
    engine::Engine engine(bareEngine(dir.path()));
    ASSERT_TRUE(engine.start());
    ScreenShot* shot = ScreenShot::Instance();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->node()->name, "ScreenShot");
    EXPECT_TRUE(shot->node()->persistent());
    EXPECT_EQ(ScreenShot::Instance(), shot);

    std::vector<std::string> paths;
    shot->Take([&](const std::string& p) { paths.push_back(p); });
    // The file is on disk before any frame runs; just the callback waits.
    EXPECT_TRUE(std::filesystem::file_size(dir.file("screenShotNormal.png")) > 0);
    for (int i = 0; i < 40; ++i) engine.frame(1.0f / 60);  // 0.67 s
    EXPECT_TRUE(paths.empty());
    // 43 frames make about 0.72 s, just past the 0.7 s delay, and the callback must have come
    // exactly once.
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(paths, std::vector<std::string>{dir.path() + "/screenShotNormal.png"});
}
