#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/layout/Binding.hpp"

namespace engine {

// The desktop stand-in for a mobile ad network: reward videos, interstitials and a banner, with
// the objects, calls and events a mediation SDK offers. Nothing is fetched. What a load and a
// video do comes from the "adNetwork" entry of the settings resource:
//   "reward": "watched" | "closedEarly" | "notLoaded", "interstitial": "shown" | "notLoaded",
//   "loadSeconds": how long a load takes (default 1, frame time on engine::Time),
//   "fillRate": the share of loads that fill, 0..1 (default 1),
// or from the force hooks. A forced outcome answers at once unless a latency is forced too, so
// tests need not wait. Load results are due after the latency; isLoaded() sees them then, and
// update() (once a frame) delivers the failure events. Showing an ad hands it to the presenter
// the game installs (its own placeholder ad screen); the ad closes when the presenter says so,
// or at once without one.

struct AdRequest {
    std::vector<std::string> testDevices;
};

enum class AdFormat { RewardVideo, Interstitial };
enum class RewardOutcome { Watched, ClosedEarly, NotLoaded };
enum class InterstitialOutcome { Shown, NotLoaded };
enum class AdPosition { Top, Bottom };
enum class AdSize { AdaptiveFullWidth };

class InterstitialAd;

// Handed to the presenter: closes the ad, once (later calls do nothing). closed() is a close
// after the ad ran to its end; closed(false) a skip, which earns no reward.
class AdClose {
public:
    explicit AdClose(std::function<void(bool)> fn) : fn_(std::move(fn)) {}
    void operator()() const { (*this)(true); }
    void operator()(bool ranToEnd) const {
        if (fn_) fn_(ranToEnd);
    }

private:
    std::function<void(bool)> fn_;
};

class AdNetwork {
public:
    // Shows an ad full screen; the ad closes when `closed` is called.
    using Presenter = std::function<void(AdFormat format, AdClose closed)>;

    static void initialize(const std::string& appId);
    static bool initialized() { return initialized_; }

    static void setPresenter(Presenter p) { presenter_ = std::move(p); }
    static bool hasPresenter() { return static_cast<bool>(presenter_); }

    // What loads and shows do from now on: the forced outcome when set, else the setting.
    static RewardOutcome rewardOutcome() { return forcedReward_.value_or(settingReward_); }
    static InterstitialOutcome interstitialOutcome() {
        return forcedInterstitial_.value_or(settingInterstitial_);
    }
    // Test and debug hooks; nullopt goes back to the setting. "Not loaded" also hides ads
    // that had loaded, as a network that stopped filling would.
    static void forceReward(std::optional<RewardOutcome> o) { forcedReward_ = o; }
    static void forceInterstitial(std::optional<InterstitialOutcome> o) { forcedInterstitial_ = o; }
    static void forceLoadSeconds(std::optional<double> s) { forcedLoadSeconds_ = s; }
    static void forceFillRate(std::optional<float> r) { forcedFillRate_ = r; }

    // Seconds a load takes from now on, and the share of loads that fill.
    static double loadSeconds();
    static float fillRate() { return forcedFillRate_.value_or(settingFillRate_); }
    static constexpr double DEFAULT_LOAD_SECONDS = 1;

    // Delivers the load failures that are due. Call once a frame.
    static void update();

    // Reads the "adNetwork" entry again; missing or unknown values mean "watched" and "shown".
    static void loadSettings();
    // An ad is on screen.
    static bool showing() { return showing_; }

    // Back to a fresh network: not initialised, no presenter, no force, settings read again,
    // the reward video unloaded and unsubscribed.
    static void reset();

    static constexpr std::string_view NO_FILL = "No fill";

private:
    friend class RewardVideoAd;
    friend class InterstitialAd;
    // Hands the ad to the presenter (or closes it at once); false when another ad is showing.
    static bool present(AdFormat format, std::function<void(bool ranToEnd)> onClosed);
    // When a load started now is due, and whether it fills (drawn against the fill rate).
    static double dueTime();
    static bool draws();

    static inline bool initialized_ = false;
    static inline bool showing_ = false;
    static inline Presenter presenter_;
    static inline std::optional<RewardOutcome> forcedReward_;
    static inline std::optional<InterstitialOutcome> forcedInterstitial_;
    static inline RewardOutcome settingReward_ = RewardOutcome::Watched;
    static inline InterstitialOutcome settingInterstitial_ = InterstitialOutcome::Shown;
    static inline std::optional<double> forcedLoadSeconds_;
    static inline std::optional<float> forcedFillRate_;
    static inline double settingLoadSeconds_ = DEFAULT_LOAD_SECONDS;
    static inline float settingFillRate_ = 1;
    // Interstitials with a load under way, for update().
    static inline std::vector<std::weak_ptr<InterstitialAd>> pending_;
};

// The network's one reward-video object.
class RewardVideoAd {
public:
    static RewardVideoAd& instance();

    // Starts a load: after AdNetwork::loadSeconds() the video is ready or onFailedToLoad fires
    // (at once with no latency). A load while one is under way restarts it.
    void loadAd(const AdRequest& request, const std::string& unitId);
    bool isLoaded() const;
    bool loading() const { return state_ != State::Idle && !due(); }
    // Shows a loaded video; on close, onRewarded first when it was watched to the end, then onClosed.
    void show();

    Event<> onRewarded;
    Event<> onClosed;
    Event<const std::string&> onFailedToLoad;

    // Load calls since the last reset, for tests and the debug overlay.
    int loadCalls() const { return loadCalls_; }
    void reset();

private:
    friend class AdNetwork;
    enum class State { Idle, Fills, Fails };
    bool due() const;
    void deliverFailure();
    State state_ = State::Idle;
    double dueAt_ = 0;
    int loadCalls_ = 0;
    uint64_t showSerial_ = 0;
};

// One interstitial, made for one ad unit; a closed interstitial is destroyed and a new one made.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

    // Like the reward video's: ready or failed after AdNetwork::loadSeconds().
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // Shows a loaded interstitial (it must be held by a shared_ptr); onClosed fires on close.
    void show();
    // Stops all events; the object can't load or show again.
    void destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }

    Event<> onClosed;
    Event<const std::string&> onFailedToLoad;

private:
    friend class AdNetwork;
    enum class State { Idle, Fills, Fails };
    bool due() const;
    void deliverFailure();
    std::string unitId_;
    State state_ = State::Idle;
    double dueAt_ = 0;
    bool destroyed_ = false;
};

// A banner strip. The desktop draws no banner; a load only marks it loaded.
class BannerAd {
public:
    BannerAd(std::string unitId, AdPosition position, AdSize size)
        : unitId_(std::move(unitId)), position_(position), size_(size) {}
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    std::string unitId_;
    AdPosition position_;
    AdSize size_;
    bool loaded_ = false;
    std::vector<std::string> testDevices_;
};

}  // namespace engine
