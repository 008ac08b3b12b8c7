/*
 * Keeps an interstitial and a reward video loaded and turns the ad network's events into results
 * for the game. The constructor fills the identifiers from the settings; setAppId must run before
 * any reward request, because it fetches the shared reward video, subscribes to it and installs
 * the presenter that puts ads on the placeholder screen. From then on update pumps the network and
 * ages two timers that limit how often a failed load is asked for again. Closing an ad requests
 * the next one, so a fresh load follows a finished show.
 */
#include "services/SponsorManager.hpp"

#include <nlohmann/json.hpp>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "services/DummyAdCanvas.hpp"
#include "services/GameUtil.hpp"

namespace QuillonAD {

namespace {

// The manager whose screen shows the network's ads.
engine::Ref<SponsorManager>& presenterOwner() {
    // Shared by all managers, so that one being destroyed can tell whether the presenter in place
    // is its own.
    static engine::Ref<SponsorManager> owner;
    return owner;
}

struct Ids {
    std::string appAndroid, appIos, androidBanner, androidInterstitial, androidReward, iosBanner,
        iosInterstitial, iosReward;
};

// Every identifier comes from the settings; a missing one stays empty and the network refuses it.
void take(const nlohmann::json* section, const char* key, std::string& slot) {
    // An absent section or key leaves the slot as it was without a word; a key that is there but
    // holds a non-string or an empty string is logged by name.
    if (!section) return;
    auto it = section->find(key);
    if (it == section->end()) return;
    if (it->is_string() && !it->get_ref<const std::string&>().empty())
        slot = it->get<std::string>();
    else
        engine::log::warning("settings: unusable ads \"{}\", left empty", key);
}

void takeIds(const nlohmann::json* section, Ids& ids) {
    take(section, "AppId_Android", ids.appAndroid);
    take(section, "AppId_Ios", ids.appIos);
    take(section, "Android_Banner", ids.androidBanner);
    take(section, "Android_Interstitial", ids.androidInterstitial);
    take(section, "Android_reward", ids.androidReward);
    take(section, "ios_Banner", ids.iosBanner);
    take(section, "ios_Interstitial", ids.iosInterstitial);
    take(section, "ios_reward", ids.iosReward);
}

// The first set comes from the entries directly under "ads", the second from its nested "test"
// object. Either can be partly or wholly empty.
struct AdSettings {
    Ids ids;
    Ids test;
    std::string testDevice;
};

AdSettings readSettings() {
    AdSettings s;
    std::optional<std::string> text = engine::Resources::loadText("settings");
    if (!text) return s;
    // The last argument turns parse exceptions off: malformed text yields a value that is not an
    // object, and the next line then returns empty settings.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return s;
    auto ads = doc.find("ads");
    if (ads == doc.end() || !ads->is_object()) return s;
    takeIds(&*ads, s.ids);
    auto test = ads->find("test");
    if (test != ads->end() && test->is_object()) takeIds(&*test, s.test);
    take(&*ads, "testDevice", s.testDevice);
    return s;
}

// Copies all eight slots, blank ones too, so after a switch no identifier of the previous set is
// left behind.
void useIds(SponsorManager& m, const Ids& ids) {
    m.AppId_Android = ids.appAndroid;
    m.AppId_Ios = ids.appIos;
    m.Android_Banner = ids.androidBanner;
    m.Android_Interstitial = ids.androidInterstitial;
    m.Android_reward = ids.androidReward;
    m.ios_Banner = ids.iosBanner;
    m.ios_Interstitial = ids.iosInterstitial;
    m.ios_reward = ids.iosReward;
}

}  // namespace

SponsorManager::SponsorManager() {
    AdSettings s = readSettings();
    useIds(*this, s.ids);
    testDevice_ = s.testDevice;
}

// Reads the settings again. The identifiers are picked up in setAppId and at each request, so this
// has to come before those calls to affect them; the test device stays as the constructor set it.
void SponsorManager::testMode() {
    useIds(*this, readSettings().test);
}

// Without a GameUtil the answer is false, which selects the iOS identifiers.
bool SponsorManager::android() const {
    GameUtil* util = GameUtil::Instance();
    return util && util->isAndroid();
}

void SponsorManager::awake() {
    if (!DONT_DESTROY) return;
    // A scene reloaded under a kept manager brings its own copy: the kept one stays.
    for (SponsorManager* other : scene()->findObjectsOfType<SponsorManager>(true))
        if (other != this && other->node()->persistent()) {
            // Destroys the whole node, not just this component. The first manager finds no
            // persistent other and marks itself below; a copy from a reloaded scene finds that one
            // and ends here.
            node()->destroy();
            return;
        }
    node()->dontDestroyOnLoad();
}

void SponsorManager::update() {
    // The network's event pump: load failures arrive on the frame they fall due.
    engine::AdNetwork::update();
    // Advanced before the retry check, so that the check counts the current frame.
    _elapsed += engine::Time::deltaTime();
    _elapsedReward += engine::Time::deltaTime();
    retryFailedReward();
}

void SponsorManager::retryFailedReward() {
    // A video that failed to load would otherwise wait for the next shown video to close, which
    // never comes while none loads: try again a minute after the last show or request.
    if (DEBUG || !rewardVideo || _elapsedReward <= REWARD_RETRY_SECONDS) return;
    // No new load while a video is ready or on its way, while a callback still waits for its close
    // event, or while an ad is on screen.
    if (rewardVideo->isLoaded() || rewardVideo->loading() || rewardCallback || engine::AdNetwork::showing())
        return;
    // This also sets the reward timer back to zero, so repeated failures are retried about once a
    // minute and not on every frame.
    requestReward();
}

// A null reward video means setAppId has not run, so there are no subscriptions to remove.
void SponsorManager::unsubscribeReward() {
    if (!rewardVideo) return;
    rewardVideo->onRewarded.removeListener(rewardedSub_);
    rewardVideo->onClosed.removeListener(closedSub_);
    rewardVideo->onFailedToLoad.removeListener(failedSub_);
}

void SponsorManager::onDestroy() {
    unsubscribeReward();
    if (interstitial) interstitial->destroy();
    // The presenter goes only if this manager installed it or its owner is gone. A duplicate
    // destroyed in awake must leave the kept manager's presenter in place.
    if (presenterOwner() == this || !presenterOwner()) engine::AdNetwork::setPresenter(nullptr);
}

void SponsorManager::setAppId() {
    // Which id, never its value: identifiers stay out of the log.
    engine::log::debug("AD APP ID: {}", android() ? "AppId_Android" : "AppId_Ios");
    engine::AdNetwork::initialize(android() ? AppId_Android : AppId_Ios);
    // Called again on every start of the game scene: one subscription each, not one per start.
    unsubscribeReward();
    // One shared object that outlives this component, which is why onDestroy has to unsubscribe
    // from it.
    rewardVideo = &engine::RewardVideoAd::instance();
    // The listeners hold this reference and test it on each event instead of using a raw pointer,
    // since an event may come after the manager is destroyed.
    engine::Ref<SponsorManager> self(this);
    rewardedSub_ = rewardVideo->onRewarded.addListener([self] {
        if (SponsorManager* s = self.get()) s->HandleRewardBasedVideoRewarded();
    });
    closedSub_ = rewardVideo->onClosed.addListener([self] {
        if (SponsorManager* s = self.get()) s->HandleRewardBasedVideoClosed();
    });
    failedSub_ = rewardVideo->onFailedToLoad.addListener(
        [](const std::string& message) { engine::log::warning(" OnAdFailedToLoad{}", message); });
    presenterOwner() = this;
    // If the manager is gone when an ad should appear, the close is reported at once, so whoever
    // waits for it is not left hanging.
    engine::AdNetwork::setPresenter([self](engine::AdFormat format, engine::AdClose closed) {
        if (SponsorManager* s = self.get())
            s->present(format, std::move(closed));
        else
            closed();
    });
}

// Tries the remembered screen, then one already in the scene, and only then builds one from the
// template. Callers must handle null.
DummyAdCanvas* SponsorManager::adCanvas() {
    if (DummyAdCanvas* c = canvas_.get()) return c;
    if (DummyAdCanvas* c = scene()->findObjectOfType<DummyAdCanvas>(true)) {
        canvas_ = c;
        return c;
    }
    std::string error;
    std::shared_ptr<const engine::Template> layout =
        engine::Resources::loadTemplate(AD_CANVAS_TEMPLATE, &error);
    engine::SceneNode* root = layout ? engine::instantiate(*layout, nullptr, &error) : nullptr;
    if (!root) {
        engine::log::error("no ad screen: {}", error);
        return nullptr;
    }
    // Kept with the manager, so an ad on screen survives a scene reload too.
    if (node()->persistent()) root->dontDestroyOnLoad();
    canvas_ = root->getComponent<DummyAdCanvas>();
    return canvas_.get();
}

void SponsorManager::present(engine::AdFormat format, engine::AdClose closed) {
    DummyAdCanvas* canvas = adCanvas();
    if (!canvas) {
        // With no screen to show it on, the ad counts as closed straight away, and the steps that
        // follow a close still run.
        closed();
        return;
    }
    auto onHide = [closed = std::move(closed)](bool ranToEnd) { closed(ranToEnd); };
    if (format == engine::AdFormat::RewardVideo)
        canvas->showVideo(onHide);
    else
        canvas->showInterstitial(onHide);
}

void SponsorManager::RequestInterstitial() {
    engine::log::info("REQUEST INTERSTITIAL");
    if (DEBUG) return;
    engine::log::debug("interstitial unit: {}", android() ? "Android_Interstitial" : "ios_Interstitial");
    if (is_close_interstitial && interstitial) interstitial->destroy();
    // Each request makes a new interstitial, unlike the reward video, where one object is loaded
    // again and again.
    interstitial = std::make_shared<engine::InterstitialAd>(interstitialUnit());
    engine::Ref<SponsorManager> self(this);
    // Subscribed before the load: the simulated network answers a load at once.
    interstitial->onClosed.addListener([self] {
        if (SponsorManager* s = self.get()) s->HandleAdClosed();
    });
    interstitial->onFailedToLoad.addListener(
        [](const std::string& message) { engine::log::warning("INTERSTITIAL onAdFailed{}", message); });
    request = engine::AdRequest{};
    interstitial->loadAd(*request);
    // The flag now describes the new ad, which has not been shown or closed yet.
    is_close_interstitial = false;
}

void SponsorManager::requestReward() {
    if (DEBUG) return;
    engine::log::debug("REQUEST REWARD: {}", android() ? "Android_reward" : "ios_reward");
    if (!rewardVideo) {
        engine::log::warning("reward video requested before the ad network was set up");
        return;
    }
    rewardVideo->loadAd(engine::AdRequest{}, rewardUnit());
    // Reached only when a load was really started. The early returns above leave the timer
    // running, so a retry stays due.
    _elapsedReward = 0;
}

void SponsorManager::RequestBanner() {
    if (DEBUG) return;
    banner_ = std::make_shared<engine::BannerAd>(bannerUnit(), engine::AdPosition::Bottom,
                                                 engine::AdSize::AdaptiveFullWidth);
    banner_->loadAd(engine::AdRequest{{testDevice_}});
}

// True means an ad went up; false means nothing was shown and the caller can carry on at once.
bool SponsorManager::showInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        _elapsed = 0;
        return true;
    }
    // Limits requests from repeated calls. A call at 61 seconds requests an ad and restarts the
    // timer; another 30 seconds later just returns false.
    if (_elapsed > 60) {
        RequestInterstitial();
        _elapsed = 0;
    }
    return false;
}

bool SponsorManager::isRewardLoaded() const {
    return !DEBUG && rewardVideo && rewardVideo->isLoaded();
}

// Check isRewardLoaded first: when no video is ready, the callback is dropped without being
// called.
void SponsorManager::showReward(std::function<void(bool)> callback) {
    if (!isRewardLoaded()) {
        // The facade answers "not ready" before this; kept for callers that come straight here.
        if (_elapsedReward > REWARD_RETRY_SECONDS) requestReward();
        return;
    }
    // Flag and callback are set before the video is shown, so events raised during the show find
    // them in place.
    watchRewardFlag = false;
    rewardCallback = std::move(callback);
    rewardVideo->show();
    _elapsedReward = 0;
}

void SponsorManager::HandleAdClosed() {
    if (DEBUG) return;
    // Tells RequestInterstitial that the old ad is finished and may be destroyed before it is
    // replaced.
    is_close_interstitial = true;
    RequestInterstitial();
    engine::log::info("INTERSTITAL AD CLOSED");
}

void SponsorManager::HandleRewardBasedVideoRewarded() {
    // Only noted here; the game hears of the reward after the video closes.
    watchRewardFlag = true;
}

void SponsorManager::HandleRewardBasedVideoClosed() {
    if (!rewardCallback) return;
    // Copied because the member is cleared below, before the delayed call runs.
    std::function<void(bool)> callback = rewardCallback;
    engine::Ref<SponsorManager> self(this);
    // The flag is read when the wait ends, not now.
    auto deliver = [callback, self] { callback(self ? self->watchRewardFlag : false); };
    // The short wait lets a reward event that arrives just after the close still count: with the
    // reward 0.05 seconds behind the close, the callback gets true.
    if (GameUtil* util = GameUtil::Instance())
        util->wait(0.1f, deliver);
    else
        engine::log::warning("no scene to wait in: the reward result is lost");
    // Marks the result as handed on. A second close event then does nothing, and the retry in
    // update is no longer held back.
    rewardCallback = nullptr;
    requestReward();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<SponsorManager>("SponsorManager")
                            .field("DONT_DESTROY", &SponsorManager::DONT_DESTROY)
                            .done();
}

}  // namespace QuillonAD
