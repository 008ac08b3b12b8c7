#include "platform/sdk/AdNetwork.hpp"

#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

namespace {

template <class T>
void readOutcome(const nlohmann::json& section, const char* key,
                 std::initializer_list<std::pair<const char*, T>> names, T& out) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (it->is_string())
        for (const auto& [name, value] : names)
            if (*it == name) {
                out = value;
                return;
            }
    log::warning("settings: unknown adNetwork \"{}\", keeping \"{}\"", key, names.begin()->first);
}

}  // namespace

void AdNetwork::initialize(const std::string& appId) {
    loadSettings();
    initialized_ = !appId.empty();
    // The id itself stays out of the log.
    if (initialized_)
        log::info("ad network ready (simulated)");
    else
        log::warning("ad network: no application id");
}

void AdNetwork::loadSettings() {
    settingReward_ = RewardOutcome::Watched;
    settingInterstitial_ = InterstitialOutcome::Shown;
    std::optional<std::string> text = Resources::loadText("settings");
    if (!text) return;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return;
    auto section = doc.find("adNetwork");
    if (section == doc.end() || !section->is_object()) return;
    readOutcome<RewardOutcome>(*section, "reward",
                               {{"watched", RewardOutcome::Watched},
                                {"closedEarly", RewardOutcome::ClosedEarly},
                                {"notLoaded", RewardOutcome::NotLoaded}},
                               settingReward_);
    readOutcome<InterstitialOutcome>(
        *section, "interstitial",
        {{"shown", InterstitialOutcome::Shown}, {"notLoaded", InterstitialOutcome::NotLoaded}},
        settingInterstitial_);
}

void AdNetwork::reset() {
    initialized_ = false;
    showing_ = false;
    presenter_ = nullptr;
    forcedReward_.reset();
    forcedInterstitial_.reset();
    loadSettings();
    RewardVideoAd::instance().reset();
}

bool AdNetwork::present(AdFormat format, std::function<void()> onClosed) {
    if (showing_) {
        log::warning("ad network: an ad is already showing");
        return false;
    }
    showing_ = true;
    auto done = std::make_shared<bool>(false);
    auto closed = [done, onClosed = std::move(onClosed)] {
        if (*done) return;
        *done = true;
        showing_ = false;
        onClosed();
    };
    if (presenter_)
        presenter_(format, closed);
    else
        closed();
    return true;
}

RewardVideoAd& RewardVideoAd::instance() {
    static RewardVideoAd ad;
    return ad;
}

void RewardVideoAd::loadAd(const AdRequest&, const std::string& unitId) {
    ++loadCalls_;
    if (unitId.empty() || AdNetwork::rewardOutcome() == RewardOutcome::NotLoaded) {
        loaded_ = false;
        onFailedToLoad.invoke(std::string(AdNetwork::NO_FILL));
        return;
    }
    loaded_ = true;
}

void RewardVideoAd::show() {
    if (!isLoaded()) {
        log::warning("ad network: reward video shown before it loaded");
        return;
    }
    loaded_ = false;
    const bool watched = AdNetwork::rewardOutcome() == RewardOutcome::Watched;
    const uint64_t serial = ++showSerial_;
    // The object lives for the whole run; a reset in between makes the close a no-op.
    AdNetwork::present(AdFormat::RewardVideo, [this, watched, serial] {
        if (serial != showSerial_) return;
        if (watched) onRewarded.invoke();
        onClosed.invoke();
    });
}

void RewardVideoAd::reset() {
    loaded_ = false;
    loadCalls_ = 0;
    ++showSerial_;
    onRewarded.removeAllListeners();
    onClosed.removeAllListeners();
    onFailedToLoad.removeAllListeners();
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (destroyed_) {
        log::warning("ad network: load of a destroyed interstitial");
        return;
    }
    if (unitId_.empty() || AdNetwork::interstitialOutcome() == InterstitialOutcome::NotLoaded) {
        loaded_ = false;
        onFailedToLoad.invoke(std::string(AdNetwork::NO_FILL));
        return;
    }
    loaded_ = true;
}

void InterstitialAd::show() {
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    if (!isLoaded() || self.expired()) {
        log::warning("ad network: interstitial shown before it loaded");
        return;
    }
    loaded_ = false;
    AdNetwork::present(AdFormat::Interstitial, [self] {
        // Held for the whole call: a close handler may drop the last other owner.
        if (std::shared_ptr<InterstitialAd> s = self.lock(); s && !s->destroyed_) s->onClosed.invoke();
    });
}

void InterstitialAd::destroy() {
    destroyed_ = true;
    loaded_ = false;
    onClosed.removeAllListeners();
    onFailedToLoad.removeAllListeners();
}

void BannerAd::loadAd(const AdRequest& request) {
    testDevices_ = request.testDevices;
    loaded_ = !unitId_.empty();
}

}  // namespace engine
