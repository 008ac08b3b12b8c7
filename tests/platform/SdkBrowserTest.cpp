/*
 * Tests which addresses the game may open and what is recorded when nothing can be opened. Allowed
 * addresses come from settings.json, written to a temporary assets folder, or from Browser::allow.
 * Without a screen, openURL and openAsset return false, so the tests look at Browser's history to
 * see what was asked for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SdkTestDir.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/Browser.hpp"

using namespace engine;

namespace {

class SdkBrowserTest : public ::testing::Test {
protected:
    SdkTestDir assets;
    // Initialised when the fixture is constructed, before SetUp changes the root.
    std::filesystem::path previous = Resources::root();
    void SetUp() override {
        // One address sits inside a nested list, to show that the whole document is searched and
        // not just its top level.
        std::ofstream(assets.file("settings.json")) << R"({
            "policyUrl": "https://game.example/privacy",
            "nested": {"list": ["http://game.example/help"]},
            "storeBundleId": "market://details?id=app"})";
        Resources::setRoot(assets.path());
        // Comes after the root change, so that addresses taken from an earlier root can't carry
        // over.
        Browser::reset();
    }
    void TearDown() override {
        Browser::reset();
        Resources::setRoot(previous);
    }
};
}  // namespace

TEST_F(SdkBrowserTest, OnlyWebAddressesFromTheSettingsOrAllowedByTheGameMayOpen) {
    Browser::allow("https://store.example/app?id=a&hl=ja");
    Browser::allow("market://details?id=a");
    // Matching is on the whole address: id=b fails although id=a was allowed. A market: address is
    // refused even when the settings or the game list it, since only http and https may open.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://game.example/privacy", true},
        {"http://game.example/help", true},
        {"https://store.example/app?id=a&hl=ja", true},
        {"https://store.example/app?id=b&hl=ja", false},
        {"market://details?id=app", false},
        {"market://details?id=a", false},
        {"file:///etc/passwd", false},
        {"https://game.example/privacy\n--flag", false},
        {"https://", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Browser::isAllowed(c.url), c.allowed) << c.url;
}

TEST_F(SdkBrowserTest, HeadlessRunsRecordAddressesAndOpenNothing) {
    // No Engine exists for this call, while the next two run with a bare one; the result is the
    // same.
    EXPECT_FALSE(Browser::openURL("https://game.example/privacy"));
    {
        Engine engine(bareEngine());
        EXPECT_FALSE(Browser::openURL("https://game.example/privacy"));
        EXPECT_FALSE(Browser::openURL("market://details?id=app"));
    }
    // The history also keeps the address that is not allowed, so an entry shows a request, not a
    // permission.
    EXPECT_EQ(Browser::history(),
              (std::vector<std::string>{"https://game.example/privacy", "https://game.example/privacy",
                                        "market://details?id=app"}));
}

// Pages the game ships open from the assets folder, by a file:// address; nothing outside it.
TEST_F(SdkBrowserTest, ShippedPagesOpenFromTheAssetsAndNothingElseDoes) {
    std::ofstream(assets.file("privacy page.html")) << "<p>kept here</p>";
    Engine engine(bareEngine());
    // Unlike openURL, openAsset records nothing for a path it refuses or can't find.
    struct Case {
        const char* path;
        bool recorded;
    } cases[] = {
        {"privacy page.html", true},
        {"missing.html", false},
        {"../privacy page.html", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        Browser::clearHistory();
        EXPECT_FALSE(Browser::openAsset(c.path)) << c.path;  // headless: recorded only
        EXPECT_EQ(Browser::history().size(), c.recorded ? 1u : 0u) << c.path;
    }
    // Spaces and percent signs are escaped while slashes are kept; the path's own leading slash is
    // the third one after "file:".
    EXPECT_EQ(Browser::fileAddress("/a b/p%.html"), "file:///a%20b/p%25.html");
}
