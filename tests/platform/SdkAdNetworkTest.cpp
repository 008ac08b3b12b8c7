/*
 * Tests the simulated ad network: reward outcomes, the presenter that decides when an ad closes,
 * load latency, fill rate and the settings behind them. An ad is loaded, shown and then closed,
 * and its listeners write text into the fixture's event list, which the tests compare in order.
 * Outcome and latency can be forced, and a forced value wins over the one in settings.json.
 * AdNetwork is shared state, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SdkTestDir.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/time/Time.hpp"

using namespace engine;

namespace {

class SdkAdNetworkTest : public ::testing::Test {
protected:
    std::vector<std::string> events;
    std::vector<std::string> log;
    void SetUp() override {
        // The reset must come first, or it would undo the forced latency of the next line.
        AdNetwork::reset();
        AdNetwork::forceLoadSeconds(0);  // the latency has its own test
        log::captureInto(&log);
    }
    void TearDown() override {
        log::captureInto(nullptr);
        AdNetwork::reset();
    }
    // Writes the callbacks of a video ad to events in the order they fire, with the message
    // appended to a failure.
    void listen(RewardVideoAd& ad) {
        ad.onRewarded.addListener([this] { events.push_back("rewarded"); });
        ad.onClosed.addListener([this] { events.push_back("closed"); });
        ad.onFailedToLoad.addListener([this](const std::string& m) { events.push_back("failed: " + m); });
    }
};

}  // namespace

TEST_F(SdkAdNetworkTest, RewardVideoOutcomes) {
    // loaded is the state right after loadAd, and events covers both the load and the show. With
    // NotLoaded the failure comes from the load, and show adds nothing to it.
    struct Case {
        RewardOutcome outcome;
        bool loaded;
        std::vector<std::string> events;
    } cases[] = {
        {RewardOutcome::Watched, true, {"rewarded", "closed"}},
        {RewardOutcome::ClosedEarly, true, {"closed"}},
        {RewardOutcome::NotLoaded, false, {"failed: No fill"}},
    };
    RewardVideoAd& ad = RewardVideoAd::instance();
    listen(ad);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        events.clear();
        AdNetwork::forceReward(c.outcome);
        ad.loadAd({}, "unit");
        EXPECT_EQ(ad.isLoaded(), c.loaded);
        ad.show();  // no presenter: an ad closes as soon as it shows
        EXPECT_EQ(events, c.events);
        // Showing uses the ad up, so each show needs a load of its own.
        EXPECT_FALSE(ad.isLoaded());
    }
    // The failed load counts too.
    EXPECT_EQ(ad.loadCalls(), 3);
}

TEST_F(SdkAdNetworkTest, ThePresenterDecidesWhenAnAdCloses) {
    std::vector<std::function<void()>> closers;
    // Keeps the close callback instead of calling it, so the ad stays on screen until the test
    // runs the stored function.
    AdNetwork::setPresenter([&](AdFormat, std::function<void()> closed) { closers.push_back(closed); });
    RewardVideoAd& ad = RewardVideoAd::instance();
    listen(ad);
    ad.loadAd({}, "unit");
    ad.show();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(AdNetwork::showing());

    // One ad at a time: the interstitial is refused while the video shows.
    auto inter = std::make_shared<InterstitialAd>("unit");
    int interClosed = 0;
    inter->onClosed.addListener([&] { ++interClosed; });
    inter->loadAd({});
    inter->show();
    // The presenter was called for the video only, so the interstitial never reached the screen.
    EXPECT_EQ(closers.size(), 1u);

    closers[0]();
    // A second close of the same ad must be ignored; otherwise the reward would be paid twice.
    closers[0]();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_FALSE(AdNetwork::showing());

    // A destroyed interstitial reports nothing, even when its screen closes later.
    inter->loadAd({});
    inter->show();
    ASSERT_EQ(closers.size(), 2u);
    inter->destroy();
    closers[1]();
    EXPECT_EQ(interClosed, 0);
    EXPECT_FALSE(inter->isLoaded());

    // A video closed before its end (a skip) pays nothing.
    std::vector<AdClose> skips;
    // Takes AdClose itself instead of a plain function, because only AdClose accepts the flag that
    // says whether the ad was watched to its end.
    AdNetwork::setPresenter([&](AdFormat, AdClose closed) { skips.push_back(closed); });
    events.clear();
    ad.loadAd({}, "unit");
    ad.show();
    ASSERT_EQ(skips.size(), 1u);
    skips[0](false);
    // Closing without an argument counts as watched, but the ad is already closed, so no late
    // reward may appear.
    skips[0]();
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(SdkAdNetworkTest, LoadsAnswerAfterTheLatencyCountedOnFrameTime) {
    Time::reset();
    AdNetwork::forceLoadSeconds(1);
    RewardVideoAd& ad = RewardVideoAd::instance();
    listen(ad);
    auto inter = std::make_shared<InterstitialAd>("unit");
    int interFailed = 0;
    inter->onFailedToLoad.addListener([&](const std::string&) { ++interFailed; });

    ad.loadAd({}, "unit");
    inter->loadAd({});
    // Three steps give 0.9 s, just under the latency of 1 s; the 0.1 s added later reaches it.
    for (int frame = 0; frame < 3; ++frame) Time::advance(0.3f);
    AdNetwork::update();
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_TRUE(ad.loading());
    Time::advance(0.1f);
    // No update runs between the advance and this check: isLoaded turns true from the frame time
    // alone.
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_TRUE(inter->isLoaded());

    // A fill rate of 0 fails every load, again only once the latency is over.
    AdNetwork::forceFillRate(0);
    ad.loadAd({}, "unit");
    inter->loadAd({});
    AdNetwork::update();
    // The outcome is already certain, but the listener must not hear of it before the latency has
    // passed.
    EXPECT_TRUE(events.empty());
    Time::advance(0.3f);
    Time::advance(0.3f);
    Time::advance(0.3f);
    // Brings this second wait to 0.3 * 3 + 0.2 = 1.1 s.
    Time::advance(0.2f);
    EXPECT_FALSE(ad.isLoaded());
    AdNetwork::update();
    // The extra update must not report the same failure again.
    AdNetwork::update();
    EXPECT_EQ(events, std::vector<std::string>{"failed: No fill"});
    EXPECT_EQ(interFailed, 1);
    EXPECT_FALSE(inter->isLoaded());
    // Time is shared between tests and TearDown does not reset it.
    Time::reset();
}

TEST_F(SdkAdNetworkTest, LatencyAndFillRateComeFromTheSettings) {
    // A value of the wrong type or out of range falls back to its default and costs one warning
    // each: -1 and "half" give two, 1.5 gives one. A missing key is silent.
    struct Case {
        const char* json;
        double seconds;
        float fillRate;
        size_t warnings;
    } cases[] = {
        {R"({"adNetwork": {}})", AdNetwork::DEFAULT_LOAD_SECONDS, 1, 0},
        {R"({"adNetwork": {"loadSeconds": 2.5, "fillRate": 0.25}})", 2.5, 0.25f, 0},
        {R"({"adNetwork": {"loadSeconds": -1, "fillRate": "half"}})", AdNetwork::DEFAULT_LOAD_SECONDS, 1, 2},
        {R"({"adNetwork": {"fillRate": 1.5}})", AdNetwork::DEFAULT_LOAD_SECONDS, 1, 1},
    };
    // SetUp forced a latency of 0, which would hide the values read from the settings.
    AdNetwork::reset();
    auto previous = Resources::root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log.clear();
        SdkTestDir assets;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before loadSettings reads it.
        std::ofstream(assets.file("settings.json")) << c.json;
        Resources::setRoot(assets.path());
        AdNetwork::loadSettings();
        Resources::setRoot(previous);
        EXPECT_DOUBLE_EQ(AdNetwork::loadSeconds(), c.seconds);
        EXPECT_FLOAT_EQ(AdNetwork::fillRate(), c.fillRate);
        EXPECT_EQ(log.size(), c.warnings);
    }
    // A forced outcome answers at once, so tests of the screens need not wait.
    AdNetwork::forceReward(RewardOutcome::Watched);
    EXPECT_EQ(AdNetwork::loadSeconds(), 0);
}

TEST_F(SdkAdNetworkTest, OutcomesComeFromTheSettingsUnlessForced) {
    SdkTestDir assets;
    std::ofstream(assets.file("settings.json"))
        << R"({"adNetwork": {"reward": "notLoaded", "interstitial": 7}})";
    auto previous = Resources::root();
    Resources::setRoot(assets.path());
    AdNetwork::loadSettings();
    Resources::setRoot(previous);

    EXPECT_EQ(AdNetwork::rewardOutcome(), RewardOutcome::NotLoaded);
    // 7 is not a usable outcome, so the interstitial falls back to Shown with one warning, while
    // the valid reward beside it is still applied.
    EXPECT_EQ(AdNetwork::interstitialOutcome(), InterstitialOutcome::Shown);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("interstitial"), std::string::npos);

    AdNetwork::forceReward(RewardOutcome::ClosedEarly);
    EXPECT_EQ(AdNetwork::rewardOutcome(), RewardOutcome::ClosedEarly);
    // nullopt lifts the forced outcome, and the value from the settings shows through again, not
    // the default.
    AdNetwork::forceReward(std::nullopt);
    EXPECT_EQ(AdNetwork::rewardOutcome(), RewardOutcome::NotLoaded);
}
