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

using namespace engine;

namespace {

class SdkAdNetworkTest : public ::testing::Test {
protected:
    std::vector<std::string> events;
    std::vector<std::string> log;
    void SetUp() override {
        AdNetwork::reset();
        log::captureInto(&log);
    }
    void TearDown() override {
        log::captureInto(nullptr);
        AdNetwork::reset();
    }
    void listen(RewardVideoAd& ad) {
        ad.onRewarded.addListener([this] { events.push_back("rewarded"); });
        ad.onClosed.addListener([this] { events.push_back("closed"); });
        ad.onFailedToLoad.addListener([this](const std::string& m) { events.push_back("failed: " + m); });
    }
};

}  // namespace

TEST_F(SdkAdNetworkTest, RewardVideoOutcomes) {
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
        EXPECT_FALSE(ad.isLoaded());
    }
    EXPECT_EQ(ad.loadCalls(), 3);
}

TEST_F(SdkAdNetworkTest, ThePresenterDecidesWhenAnAdCloses) {
    std::vector<std::function<void()>> closers;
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
    EXPECT_EQ(closers.size(), 1u);

    closers[0]();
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
    EXPECT_EQ(AdNetwork::interstitialOutcome(), InterstitialOutcome::Shown);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("interstitial"), std::string::npos);

    AdNetwork::forceReward(RewardOutcome::ClosedEarly);
    EXPECT_EQ(AdNetwork::rewardOutcome(), RewardOutcome::ClosedEarly);
    AdNetwork::forceReward(std::nullopt);
    EXPECT_EQ(AdNetwork::rewardOutcome(), RewardOutcome::NotLoaded);
}
