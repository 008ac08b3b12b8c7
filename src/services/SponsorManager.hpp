#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/sdk/AdNetwork.hpp"

namespace QuillonAD {

class DummyAdCanvas;

// The adapter over the ad network: holds the identifiers, creates and reloads the ad objects,
// listens to the network's events and keeps its own retry timers. One lives in the scene.
class SponsorManager : public engine::Component {
public:
    // Requests nothing while set: every reward video then answers "not ready".
    static inline bool DEBUG = false;
    bool DONT_DESTROY = true;

    // From the "ads" entry of the settings resource; the built-in values fill what it lacks.
    std::string AppId_Android;
    std::string AppId_Ios;
    std::string Android_Banner;
    std::string Android_Interstitial;
    std::string Android_reward;
    std::string ios_Banner;
    std::string ios_Interstitial;
    std::string ios_reward;

    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::optional<engine::AdRequest> request;
    engine::RewardVideoAd* rewardVideo = nullptr;
    std::function<void(bool)> rewardCallback;
    bool is_close_interstitial = false;
    float _elapsed = 0;
    float _elapsedReward = 0;
    bool watchRewardFlag = false;

    // The placeholder ad screen that shows what the network shows.
    static constexpr const char* AD_CANVAS_TEMPLATE = "Templates/ForAd/DummyAdCanvas";

    // A reward video that failed to load is requested again after this long.
    static constexpr float REWARD_RETRY_SECONDS = 60;

    SponsorManager();

    void setAppId();
    // The network's published test identifiers in place of the real ones.
    void testMode();
    void RequestInterstitial();
    void requestReward();
    void RequestBanner();
    bool showInterstitial();
    bool isRewardLoaded() const;
    void showReward(std::function<void(bool)> callback);

    void HandleAdClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    // The ad screen, made from its template on first use (null when the template is missing).
    DummyAdCanvas* adCanvas();
    const std::shared_ptr<engine::BannerAd>& banner() const { return banner_; }

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    bool android() const;
    const std::string& interstitialUnit() const {
        return android() ? Android_Interstitial : ios_Interstitial;
    }
    const std::string& rewardUnit() const { return android() ? Android_reward : ios_reward; }
    const std::string& bannerUnit() const { return android() ? Android_Banner : ios_Banner; }
    void unsubscribeReward();
    void retryFailedReward();
    void present(engine::AdFormat format, engine::AdClose closed);

    std::string testDevice_;
    std::shared_ptr<engine::BannerAd> banner_;
    engine::Ref<DummyAdCanvas> canvas_;
    int rewardedSub_ = 0;
    int closedSub_ = 0;
    int failedSub_ = 0;
};

}  // namespace QuillonAD
