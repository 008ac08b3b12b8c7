/*
 * Stands between the screens and the scene's SponsorManager, looking the manager up afresh for
 * each request instead of holding a pointer. The frame update adds to ad_time, the timed
 * interstitial calls test it, and both an interstitial attempt and a reward video that starts set
 * it back to 0. Reward outcomes travel through a callback as a RewardRes, and the granting path
 * ends in one handler that counts and pays, or shows the error.
 */
#include "services/ADService.hpp"

#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "rules/ToolLogic.hpp"
#include "services/SponsorManager.hpp"
#include "ui/DialogManager.hpp"

namespace QuillonAD {

SponsorManager* ADService::sponsor() {
    engine::Scene* scene = engine::Scene::current();
    return scene ? scene->findObjectOfType<SponsorManager>(true) : nullptr;
}

void ADService::init() {
    SponsorManager* s = sponsor();
    if (!s) {
        engine::Scene* scene = engine::Scene::current();
        if (!scene) return;
        s = scene->createRoot("SponsorManager")->addComponent<SponsorManager>();
    }
    // Runs for a manager that was found as well as for a new one, so a repeated init requests both
    // kinds of ad again.
    s->setAppId();
    s->RequestInterstitial();
    s->requestReward();
}

bool ADService::showInterstitial() {
    // Reset before the outcome is known, so an attempt that shows nothing also restarts the 180
    // second wait.
    ad_time = 0;
    SponsorManager* s = sponsor();
    return s && s->showInterstitial();
}

bool ADService::showInterstitialTime() {
    if (ad_time < INTERSTITIAL_SPAN) return false;
    return showInterstitial();
}

bool ADService::showInterstitialTimeUnlessNoAds() {
    if (Tumblepaw::ToolLogic::canNoAds()) return false;
    return showInterstitialTime();
}

void ADService::showReward(std::function<void(RewardRes)> callback) {
    SponsorManager* s = sponsor();
    if (!s || !s->isRewardLoaded()) {
        callback(RewardRes::LOAD);
        return;
    }
    // Reached only past the loaded check, so a LOAD answer leaves the interstitial wait as it was.
    ad_time = 0;
    s->showReward([callback = std::move(callback)](bool watched) {
        callback(watched ? RewardRes::OK : RewardRes::CANCEL);
    });
}

void ADService::showRewardSecondary(std::function<void(RewardRes)> callback) {
    callback(RewardRes::LOAD);
}

void ADService::showRewardAndGrant(std::function<void()> grant) {
    showReward([grant = std::move(grant)](RewardRes res) { handleRewardRes(res, grant); });
}

void ADService::handleRewardRes(RewardRes res, const std::function<void()>& grant) {
    switch (res) {
        case RewardRes::OK: {
            Tumblepaw::DatabaseManager* db = Tumblepaw::DatabaseManager::i();
            // A missing record loses only the count; the grant below still runs.
            if (db && db->userConfigData)
                ++db->userConfigData->rewardCount;
            else
                engine::log::warning("reward video watched with no config record to count it in");
            if (grant) grant();
            break;
        }
        case RewardRes::LOAD:
            showRewardError();
            break;
        case RewardRes::CANCEL:
        case RewardRes::NETWORK:
            break;
    }
}

void ADService::showRewardError() {
    Tumblepaw::UIModule::DialogManager::showDialogRewardError();
}

void ADService::update() {
    ad_time += engine::Time::deltaTime();
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<ADService>("ADService").done();
}

}  // namespace QuillonAD
