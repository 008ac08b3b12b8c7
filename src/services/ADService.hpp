#pragma once
#include <cstdint>
#include <functional>

#include "core/SingletonService.hpp"

namespace QuillonAD {

class SponsorManager;

// What every screen calls for ads. Owns the three-minute gate for interstitials and turns the
// network's outcome into a RewardRes. Kept across scene reloads.
class ADService : public Quillon::SingletonService<ADService> {
public:
    enum class RewardRes : int32_t { CANCEL = 0, OK = 1, LOAD = 2, NETWORK = 3 };

    // Seconds since the last interstitial attempt or reward video.
    float ad_time = 0;

    static constexpr float INTERSTITIAL_SPAN = 180;

    // Sets the network up on the scene's SponsorManager (made when the scene has none).
    void init();
    bool showInterstitial();
    // Only once INTERSTITIAL_SPAN has passed since the last attempt or video.
    bool showInterstitialTime();
    // The gate for closing the shop: nothing while the no-ads tool runs.
    bool showInterstitialTimeUnlessNoAds();
    // `callback` runs once: at once with LOAD when no video is ready, else 0.1 s after the
    // video closes with OK or CANCEL.
    void showReward(std::function<void(RewardRes)> callback);
    void showRewardSecondary(std::function<void(RewardRes)> callback);

    // A reward offer as every reward button makes it: OK counts the video in the permanent
    // record and then runs `grant`; LOAD shows the reward-error dialog; CANCEL changes nothing.
    void showRewardAndGrant(std::function<void()> grant);
    static void handleRewardRes(RewardRes res, const std::function<void()>& grant);
    // The reward-error dialog: the one place every "no video ready" ends up.
    static void showRewardError();

    // The scene's SponsorManager, or null.
    static SponsorManager* sponsor();

    void update() override;
};

}  // namespace QuillonAD
