/*
 * Plays rewarded videos and interstitials against a simulated ad network, checking what the caller
 * is answered, when, and what is requested next. The fixture makes loads instant and captures the
 * log; a test then forces an outcome, initialises the service, advances game time and taps the
 * real close button. Two timers run through the tests: the three-minute gate between
 * interstitials, kept in ad_time, and the one-minute wait before a failed request is repeated. The
 * forced outcome has to be set before the request it should affect, since with instant loading the
 * result is known as soon as the request is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiLayout.hpp"
#include "services/ADService.hpp"
#include "services/DummyAdCanvas.hpp"
#include "services/SponsorManager.hpp"
#include "support/GameHarness.hpp"

using namespace QuillonAD;
using engine::AdNetwork;
using engine::RewardOutcome;
using Res = ADService::RewardRes;

namespace {

// The network settings and the DEBUG flag are static and outlive a test, so both are put back
// before and after each one. The game starts without a scene, and SetUp supplies the
// DatabaseManager with just the config and option data these tests read and change.
class AdServiceTest : public ::testing::Test {
protected:
    GameHarness game{GameHarness::Options{.scene = ""}};
    Tumblepaw::DatabaseManager* db = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        AdNetwork::reset();
        // Zero makes a request finish at once, so a video or interstitial can be shown straight
        // after init with no time advanced.
        AdNetwork::forceLoadSeconds(0);  // one test waits for the real latency
        SponsorManager::DEBUG = false;
        ASSERT_TRUE(game.start()) << game.error();
        db = game.scene().createRoot("DatabaseManager")->addComponent<Tumblepaw::DatabaseManager>();
        db->userConfigData = std::make_shared<Tumblepaw::PermanentUserConfigData>();
        db->userOptionData = std::make_shared<Tumblepaw::UserOptionData>();
        // Capture begins after the start, so the lines the game writes while starting are not in
        // the vector.
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        // The log writer holds a pointer to this fixture's vector and has to let go of it before
        // the fixture is destroyed.
        engine::log::captureInto(nullptr);
        SponsorManager::DEBUG = false;
        AdNetwork::reset();
    }

    ADService* ads() { return ADService::Instance(); }
    SponsorManager* sponsor() { return ADService::sponsor(); }
    DummyAdCanvas* canvas() { return game.scene().findObjectOfType<DummyAdCanvas>(true); }
    // With no ad canvas in the scene the answer is false, so this can be asked before an ad has
    // ever been shown.
    bool panelShown() { return canvas() && canvas()->node()->child(0)->activeInHierarchy(); }
    // A running count of load calls; tests compare it with an earlier reading rather than with a
    // fixed number.
    int loads() { return engine::RewardVideoAd::instance().loadCalls(); }
    bool logged(const std::string& line) {
        for (const auto& l : log)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    std::string caption() {
        return canvas()->node()->find("Panel/CountCaption")->getComponent<engine::Text>()->text;
    }
    // Presses and releases the ad screen's close button the way a player does.
    void tapClose() {
        // The rectangle is left, top, width, height, so adding half the size gives the button's
        // centre. Press and release each get their own frame, because the input has to be seen
        // down in one step and up in a later one.
        auto r = engine::UiLayout::screenRectTopLeft(*canvas()->button->node());
        ASSERT_TRUE(r);
        float x = (*r)[0] + (*r)[2] / 2, y = (*r)[1] + (*r)[3] / 2;
        engine::Input::injectMouseDown(x, y);
        game.step();
        engine::Input::injectMouseUp(x, y);
        game.step();
    }
};

}  // namespace

TEST_F(AdServiceTest, RewardVideoShowsTheAdScreenAndAnswersAfterItClosesPlusATenthOfASecond) {
    struct Case {
        const char* name;
        RewardOutcome outcome;
        double closeAfter;  // seconds on the ad screen before the player taps the X
        Res res;
        int rewardCount;
    } cases[] = {
        {"watched to the end", RewardOutcome::Watched, 5.1, Res::OK, 1},
        {"skipped during the countdown", RewardOutcome::Watched, 2.4, Res::CANCEL, 0},
        {"closed early by the network", RewardOutcome::ClosedEarly, 5.1, Res::CANCEL, 0},
    };
    // The cases share one running game, so the reward counter is cleared and the service
    // initialised again for each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->userConfigData->rewardCount = 0;
        ads()->init();
        AdNetwork::forceReward(c.outcome);
        int loadsBefore = loads();
        std::vector<Res> got;
        int granted = 0;
        // A value other than zero, so that the check after the call proves that starting a video
        // restarts the interstitial timer.
        ads()->ad_time = 100;
        ads()->showReward([&](Res r) {
            got.push_back(r);
            ADService::handleRewardRes(r, [&] { ++granted; });
        });
        EXPECT_EQ(ads()->ad_time, 0);

        ASSERT_TRUE(panelShown());
        EXPECT_EQ(canvas()->titleLabel->text, "Reward Video");
        EXPECT_EQ(canvas()->countLabel->text, "05");
        EXPECT_TRUE(canvas()->button->interactable);  // a skip is always allowed
        EXPECT_EQ(caption(), "Close now and the reward is lost") << "the skip says what it costs";
        game.advance(c.closeAfter);
        // The countdown shows whole seconds rounded up: after 2.4 of 5 seconds, 2.6 remain and the
        // label reads 03. After 5.1 seconds it is empty.
        EXPECT_EQ(canvas()->countLabel->text, c.closeAfter < 5 ? "03" : "");
        EXPECT_EQ(caption(), c.closeAfter < 5 ? "Close now and the reward is lost"
                                              : "Reward earned! Close to collect it");

        // The caption follows the countdown alone, while the answer follows the network: in the
        // third case the screen says the reward is earned, yet the caller gets CANCEL.
        tapClose();
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(got.empty());
        // The next video starts loading at the close, not after the wait.
        EXPECT_EQ(loads(), loadsBefore + 1);
        // The answer is due 0.1 s after the close: at 0.05 s there is none yet, and at 0.15 s it
        // has come.
        game.advance(0.05);
        EXPECT_TRUE(got.empty());
        game.advance(0.1);
        EXPECT_EQ(got, std::vector<Res>{c.res});
        EXPECT_EQ(db->userConfigData->rewardCount, c.rewardCount);
        EXPECT_EQ(granted, c.rewardCount);
        // A further second shows that the callback runs once and is not repeated.
        game.advance(1);
        EXPECT_EQ(got.size(), 1u);
    }
}

TEST_F(AdServiceTest, ARewardButtonPressedWhileTheVideoStillLoadsGetsTheLoadingNotice) {
    AdNetwork::forceLoadSeconds(std::nullopt);  // the setting's one second
    ads()->init();
    std::vector<Res> got;
    // Half of the one-second load has passed, so the press is answered LOAD. The later 0.6 s bring
    // the total to 1.1 s, and the same press then opens the screen.
    game.advance(0.5);
    ads()->showReward([&](Res r) {
        got.push_back(r);
        ADService::handleRewardRes(r, nullptr);
    });
    EXPECT_EQ(got, std::vector<Res>{Res::LOAD});
    EXPECT_TRUE(logged("Again later."));
    EXPECT_FALSE(panelShown());

    game.advance(0.6);
    ads()->showReward([&](Res r) { got.push_back(r); });
    EXPECT_TRUE(panelShown());

    // With a fill rate of 0 the load fails after the latency, and only the log hears of it.
    log.clear();
    AdNetwork::forceFillRate(0);
    AdNetwork::forceLoadSeconds(1);
    sponsor()->requestReward();
    EXPECT_FALSE(logged("OnAdFailedToLoad"));
    game.advance(1.1);
    EXPECT_TRUE(logged(" OnAdFailedToLoadNo fill"));
    EXPECT_FALSE(sponsor()->isRewardLoaded());
}

TEST_F(AdServiceTest, NoVideoReadyAnswersLoadAtOnceStartsNoLoadAndShowsTheRewardError) {
    // Has to come before init, which makes the first request; with instant loading its failure is
    // already in the log when init returns.
    AdNetwork::forceReward(RewardOutcome::NotLoaded);
    ads()->init();
    EXPECT_TRUE(logged(" OnAdFailedToLoadNo fill"));
    int loadsBefore = loads();
    // A marker value: a press that shows no video must leave the interstitial timer as it was,
    // unlike one that starts a video.
    ads()->ad_time = 42;
    std::vector<Res> got;
    int granted = 0;
    for (int button = 0; button < 2; ++button)
        ads()->showReward([&](Res r) {
            got.push_back(r);
            ADService::handleRewardRes(r, [&] { ++granted; });
        });
    EXPECT_EQ(got, (std::vector<Res>{Res::LOAD, Res::LOAD}));
    // Two refused presses add no requests; a failed video is retried by the timer, not by the
    // player's tapping.
    EXPECT_EQ(loads(), loadsBefore);
    EXPECT_FLOAT_EQ(ads()->ad_time, 42);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(logged("Again later."));  // the reward-error notice
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(db->userConfigData->rewardCount, 0);

    // DEBUG requests nothing, so even a filling network answers LOAD.
    AdNetwork::forceReward(RewardOutcome::Watched);
    SponsorManager::DEBUG = true;
    ads()->showReward([&](Res r) { got.push_back(r); });
    EXPECT_EQ(got.back(), Res::LOAD);
    Res secondary = Res::OK;
    ads()->showRewardSecondary([&](Res r) { secondary = r; });
    EXPECT_EQ(secondary, Res::LOAD);
}

TEST_F(AdServiceTest, InterstitialGateOpensAtThreeMinutesAndRestartsOnEveryTry) {
    ads()->init();
    // Just under the 180 s gate. A refusal before the gate opens leaves ad_time running, so the
    // next 0.2 s carry it to about 180.1 and the same call succeeds.
    game.advance(179.9);
    EXPECT_FALSE(ads()->showInterstitialTime());
    EXPECT_FALSE(panelShown());
    EXPECT_GT(ads()->ad_time, 179.8f);

    game.advance(0.2);
    EXPECT_TRUE(ads()->showInterstitialTime());
    EXPECT_EQ(ads()->ad_time, 0);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(canvas()->titleLabel->text, "Sponsor break");
    auto* panel = canvas()->node()->child(0)->getComponent<engine::Image>();
    EXPECT_EQ(panel->color, engine::Color::fromHex("#2F7FC1"));  // the island's sea, not a placeholder colour
    EXPECT_EQ(canvas()->countLabel->text, "03");
    game.advance(3.1);
    tapClose();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(logged("INTERSTITAL AD CLOSED"));
    EXPECT_FALSE(sponsor()->is_close_interstitial);  // a fresh one is already loading
    EXPECT_TRUE(sponsor()->interstitial->isLoaded());

    // Not filled: skipped silently, yet the gate restarts.
    AdNetwork::forceInterstitial(engine::InterstitialOutcome::NotLoaded);
    // Exactly 180 already counts as open: the timer returns to zero although nothing was shown,
    // which a call before the gate would not do.
    ads()->ad_time = 180;
    EXPECT_FALSE(ads()->showInterstitialTime());
    EXPECT_EQ(ads()->ad_time, 0);
}

TEST_F(AdServiceTest, ARewardVideoAndTheNoAdsToolBothHoldInterstitialsBack) {
    ads()->init();
    // Past the gate, so an interstitial would be allowed now; starting the reward video sets the
    // timer back to zero.
    game.advance(200);
    ads()->showReward([](Res) {});
    // 179 s after the video started (its countdown and close included).
    game.advance(5.1);
    tapClose();
    // 5.1 s of video plus 173.8 s is 178.9 s, and the frames of the tap still leave it short of
    // 180.
    game.advance(173.8);
    EXPECT_FALSE(ads()->showInterstitialTime());
    EXPECT_FALSE(panelShown());

    // The timer is far past the gate, so only the no-ads period can hold the ad back. That refusal
    // leaves ad_time at 500 instead of restarting it, and once the period began 181 s ago the ad
    // shows at once.
    ads()->ad_time = 500;
    db->userOptionData->noAdsFreeDate = Quillon::DateUtil::getNow();
    EXPECT_FALSE(ads()->showInterstitialTimeUnlessNoAds());
    EXPECT_FALSE(panelShown());
    EXPECT_FLOAT_EQ(ads()->ad_time, 500);
    db->userOptionData->noAdsFreeDate = Quillon::DateUtil::getNow().addSeconds(-181);
    EXPECT_TRUE(ads()->showInterstitialTimeUnlessNoAds());
}

TEST_F(AdServiceTest, AnInterstitialNotReadyIsRequestedAgainOnlyAfterAMinute) {
    AdNetwork::forceInterstitial(engine::InterstitialOutcome::NotLoaded);
    ads()->init();
    EXPECT_TRUE(logged("INTERSTITIAL onAdFailedNo fill"));
    // Kept to compare identity: a new request puts a different object in sponsor()->interstitial.
    auto first = sponsor()->interstitial;
    AdNetwork::forceInterstitial(std::nullopt);
    game.advance(30);
    EXPECT_FALSE(ads()->showInterstitial());
    EXPECT_EQ(sponsor()->interstitial, first);
    // Now 61 s after the request. This call still answers false, but it replaces the failed ad
    // with a new one, which loads instantly and is shown by the next call.
    game.advance(31);
    EXPECT_FALSE(ads()->showInterstitial());
    EXPECT_NE(sponsor()->interstitial, first);
    EXPECT_TRUE(ads()->showInterstitial());
}

TEST_F(AdServiceTest, TheAdIdentifiersNeverReachTheLog) {
    ads()->init();
    SponsorManager* s = sponsor();
    // Together with init and a video watched to its close, this puts banner, interstitial and
    // reward requests, and a complete showing, into the captured log before it is searched.
    s->RequestBanner();
    ads()->showReward([](Res) {});
    game.advance(5.1);
    tapClose();
    game.advance(0.2);
    for (const std::string& id : {s->AppId_Android, s->AppId_Ios, s->Android_reward, s->ios_reward,
                                  s->Android_Interstitial, s->ios_Interstitial})
        EXPECT_FALSE(logged(id)) << id;
    EXPECT_TRUE(s->banner()->isLoaded());
    EXPECT_EQ(s->banner()->position(), engine::AdPosition::Bottom);
    EXPECT_EQ(s->banner()->testDevices().size(), 1u);
}

TEST_F(AdServiceTest, AFailedRewardVideoIsRequestedAgainEveryMinuteUntilOneLoads) {
    AdNetwork::forceReward(RewardOutcome::NotLoaded);
    ads()->init();
    // Taken after init, so the failed first request is included and the later differences count
    // retries alone.
    const int first = loads();
    game.advance(59.9);
    EXPECT_EQ(loads(), first) << "a minute after the last request, not sooner";
    game.advance(0.2);
    EXPECT_EQ(loads(), first + 1);
    EXPECT_FALSE(sponsor()->isRewardLoaded());

    // The network fills again: the next retry loads, and a loaded video is left alone.
    AdNetwork::forceReward(std::nullopt);
    // The second retry falls 60 s after the first. It succeeds, and the two minutes that follow
    // add no load, since a ready video ends the retries.
    game.advance(60);
    EXPECT_EQ(loads(), first + 2);
    EXPECT_TRUE(sponsor()->isRewardLoaded());
    game.advance(120);
    EXPECT_EQ(loads(), first + 2);

    // Nothing is requested while DEBUG is set.
    AdNetwork::forceReward(RewardOutcome::NotLoaded);
    SponsorManager::DEBUG = true;
    game.advance(121);
    EXPECT_EQ(loads(), first + 2);
}
