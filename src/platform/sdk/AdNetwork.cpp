/*
 * Simulates ad loads and shows, driven by the settings resource and the force hooks. A load
 * decides at once whether it will fill and stamps a due time; a fill is then noticed by polling
 * isLoaded(), while a failure is delivered by update(), or inside loadAd() when there is no
 * latency. Both full-screen kinds go through present(), which lets one ad show at a time and
 * routes the presenter's close back to the ad's events.
 */
#include "platform/sdk/AdNetwork.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/time/Time.hpp"

namespace engine {

namespace {

// Leaves `out` alone when the key is absent. The warning names the first entry as the value kept,
// so callers must list the default first and set `out` to it beforehand.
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

// A number in [lo, hi]; anything else is logged and leaves `out` as it was.
template <class T>
void readNumber(const nlohmann::json& section, const char* key, double lo, double hi, T& out) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (it->is_number()) {
        double v = it->get<double>();
        // Both bounds count as valid: a fillRate of 0 or 1 is taken, 1.5 is refused.
        if (std::isfinite(v) && v >= lo && v <= hi) {
            out = static_cast<T>(v);
            return;
        }
    }
    log::warning("settings: unusable adNetwork \"{}\", keeping {}", key, static_cast<double>(out));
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
    // Defaults go in first because each early return below relies on them, and so a key removed
    // from the settings doesn't keep its earlier value.
    settingReward_ = RewardOutcome::Watched;
    settingInterstitial_ = InterstitialOutcome::Shown;
    settingLoadSeconds_ = DEFAULT_LOAD_SECONDS;
    settingFillRate_ = 1;
    std::optional<std::string> text = Resources::loadText("settings");
    if (!text) return;
    // With exceptions off, broken JSON yields a discarded value, which fails the is_object() test
    // and leaves the defaults.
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
    // An hour caps the latency: longer is a typo, not a test.
    readNumber(*section, "loadSeconds", 0, 3600, settingLoadSeconds_);
    readNumber(*section, "fillRate", 0, 1, settingFillRate_);
}

double AdNetwork::loadSeconds() {
    // A forced latency wins over everything, with negatives raised to 0. Failing that, any other
    // force means no wait: forcing only a fill rate of 0.5 gives 0 seconds, even if the settings
    // say 3.
    if (forcedLoadSeconds_) return std::max(0.0, *forcedLoadSeconds_);
    if (forcedReward_ || forcedInterstitial_ || forcedFillRate_) return 0;
    return settingLoadSeconds_;
}

double AdNetwork::dueTime() {
    return Time::time() + loadSeconds();
}

bool AdNetwork::draws() {
    const float rate = fillRate();
    // The ends are settled without a draw, so the default rate of 1 uses up no random number.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return Random::value() < rate;
}

void AdNetwork::update() {
    RewardVideoAd& video = RewardVideoAd::instance();
    if (video.state_ == RewardVideoAd::State::Fails && video.due()) video.deliverFailure();
    // Copied: a failure handler may start the next load.
    std::vector<std::weak_ptr<InterstitialAd>> pending;
    pending.swap(pending_);
    for (const auto& weak : pending) {
        std::shared_ptr<InterstitialAd> ad = weak.lock();
        // An ad loaded twice can be listed twice. Delivering a failure sets it to Idle, so the
        // second entry is dropped here unless the handler began another failing load.
        if (!ad || ad->destroyed_ || ad->state_ != InterstitialAd::State::Fails) continue;
        if (ad->due())
            ad->deliverFailure();
        else
            pending_.push_back(weak);
    }
}

void AdNetwork::reset() {
    initialized_ = false;
    showing_ = false;
    presenter_ = nullptr;
    forcedReward_.reset();
    forcedInterstitial_.reset();
    forcedLoadSeconds_.reset();
    forcedFillRate_.reset();
    pending_.clear();
    loadSettings();
    RewardVideoAd::instance().reset();
}

bool AdNetwork::present(AdFormat format, std::function<void(bool)> onClosed) {
    if (showing_) {
        log::warning("ad network: an ad is already showing");
        return false;
    }
    showing_ = true;
    // Shared by all copies of the AdClose, so only the first close from any of them counts.
    auto done = std::make_shared<bool>(false);
    AdClose closed([done, onClosed = std::move(onClosed)](bool ranToEnd) {
        if (*done) return;
        *done = true;
        // Cleared before the handler runs, so the handler can show another ad straight away.
        showing_ = false;
        onClosed(ranToEnd);
    });
    // Without a presenter the close happens before present() returns, and counts as run to the
    // end.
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
    // The draw comes last, so an empty unit id or a NotLoaded outcome fails without using a random
    // number.
    const bool fills =
        !unitId.empty() && AdNetwork::rewardOutcome() != RewardOutcome::NotLoaded && AdNetwork::draws();
    state_ = fills ? State::Fills : State::Fails;
    dueAt_ = AdNetwork::dueTime();
    // With no latency the failure fires inside this call, so listeners must already be attached.
    // Otherwise it waits for update().
    if (!fills && due()) deliverFailure();
}

bool RewardVideoAd::due() const {
    return Time::time() >= dueAt_;
}

bool RewardVideoAd::isLoaded() const {
    // The outcome is checked again here, so forcing NotLoaded hides a video that has already
    // filled.
    return state_ == State::Fills && due() && AdNetwork::rewardOutcome() != RewardOutcome::NotLoaded;
}

void RewardVideoAd::deliverFailure() {
    // Set before the event: a handler may call loadAd(), and its new state must not be
    // overwritten.
    state_ = State::Idle;
    onFailedToLoad.invoke(std::string(AdNetwork::NO_FILL));
}

void RewardVideoAd::show() {
    if (!isLoaded()) {
        log::warning("ad network: reward video shown before it loaded");
        return;
    }
    // One load pays for one show; another needs a fresh loadAd().
    state_ = State::Idle;
    // Fixed when the show starts, so changing the forced outcome while the ad is up doesn't alter
    // the reward.
    const bool pays = AdNetwork::rewardOutcome() == RewardOutcome::Watched;
    const uint64_t serial = ++showSerial_;
    // The object lives for the whole run; a reset in between makes the close a no-op.
    AdNetwork::present(AdFormat::RewardVideo, [this, pays, serial](bool ranToEnd) {
        if (serial != showSerial_) return;
        if (pays && ranToEnd) onRewarded.invoke();
        onClosed.invoke();
    });
}

void RewardVideoAd::reset() {
    state_ = State::Idle;
    dueAt_ = 0;
    loadCalls_ = 0;
    // Advanced rather than zeroed: a video shown with serial 1 finds 2 when it closes after a
    // reset, and fires nothing. Going back to 0 would let an old close match a later show.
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
    const bool fills = !unitId_.empty() &&
                       AdNetwork::interstitialOutcome() != InterstitialOutcome::NotLoaded &&
                       AdNetwork::draws();
    state_ = fills ? State::Fills : State::Fails;
    dueAt_ = AdNetwork::dueTime();
    // A fill needs no tracking, since isLoaded() compares the due time itself.
    if (fills) return;
    if (due())
        deliverFailure();
    else
        AdNetwork::pending_.push_back(weak_from_this());
}

bool InterstitialAd::due() const {
    return Time::time() >= dueAt_;
}

bool InterstitialAd::isLoaded() const {
    return state_ == State::Fills && due() && !destroyed_ &&
           AdNetwork::interstitialOutcome() != InterstitialOutcome::NotLoaded;
}

void InterstitialAd::deliverFailure() {
    state_ = State::Idle;
    onFailedToLoad.invoke(std::string(AdNetwork::NO_FILL));
}

void InterstitialAd::show() {
    // The close callback holds only this weak reference, so an ad on screen isn't kept alive by
    // its presenter.
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    if (!isLoaded() || self.expired()) {
        log::warning("ad network: interstitial shown before it loaded");
        return;
    }
    state_ = State::Idle;
    AdNetwork::present(AdFormat::Interstitial, [self](bool) {
        // Held for the whole call: a close handler may drop the last other owner.
        if (std::shared_ptr<InterstitialAd> s = self.lock(); s && !s->destroyed_) s->onClosed.invoke();
    });
}

void InterstitialAd::destroy() {
    // Never cleared again. It makes update() drop a pending failure and the close callback skip
    // onClosed.
    destroyed_ = true;
    state_ = State::Idle;
    onClosed.removeAllListeners();
    onFailedToLoad.removeAllListeners();
}

void BannerAd::loadAd(const AdRequest& request) {
    // Unlike the other formats, a banner ignores latency, fill rate and forced outcomes.
    testDevices_ = request.testDevices;
    loaded_ = !unitId_.empty();
}

}  // namespace engine
