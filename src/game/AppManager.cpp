#include "game/AppManager.hpp"

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "game/GameManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/sdk/PushMessaging.hpp"
#include "platform/time/Clock.hpp"
#include "rules/AwayLogic.hpp"
#include "services/ADService.hpp"
#include "services/PushManager.hpp"

namespace Tumblepaw::GameModule {

namespace {
constexpr double kAttributionRefresh = 3600;

// Gives 0 when there is no player data, which GameManager::resume treats as an absence too short
// to pay for.
double secondsSinceLastUpdate() {
    auto* db = DatabaseManager::i();
    return db && db->playerData ? Quillon::DateUtil::getPassedTime(db->playerData->lastUpdated) : 0;
}

PushManager* pushManager() {
    engine::Scene* s = engine::Scene::current();
    return s ? s->findObjectOfType<PushManager>() : nullptr;
}
}  // namespace

void AppManager::onEnable() {
    hasResumed = true;
    away = secondsSinceLastUpdate();
    // The token itself is a secret of the device: it is never written anywhere.
    engine::PushMessaging::onTokenReceived(
        [](const std::string&) { engine::log::debug("Received Registration Token"); });
    engine::PushMessaging::onMessageReceived(
        [](const std::string& from) { engine::log::debug("Received a new message from: {}", from); });
    QuillonAD::ADService::Instance()->init();
    engine::Attribution::connect();
}

void AppManager::onDisable() {
    engine::PushMessaging::clear();
}

void AppManager::onApplicationPause(bool paused) {
    if (paused) {
        auto* db = DatabaseManager::i();
        // The stamp must come before the save, or the stored record would carry an older time and
        // the absence would measure too long.
        if (db && db->playerData) db->playerData->lastUpdated = engine::Clock::now();
        if (db) db->save();
        if (auto* push = pushManager()) push->setPushNotification();
    } else {
        hasResumed = true;
        away = secondsSinceLastUpdate();
        if (auto* push = pushManager()) push->cancel();
    }
}

void AppManager::update() {
    const bool framedBefore = lastFrame_.ticks != 0;
    const double gap = framedBefore ? Quillon::DateUtil::getPassedTime(lastFrame_) : 0;
    lastFrame_ = engine::Clock::now();
    if (!hasResumed && gap > AwayLogic::GAP_SECONDS) {
        // The game stood still between two frames (the machine slept, the process was stopped):
        // that was an absence, paid once as one. The frame clock's cap keeps it out of live play.
        hasResumed = true;
        away = gap;
    }
    if (!hasResumed) return;
    hasResumed = false;
    auto* db = DatabaseManager::i();
    if (!db || !db->playerData) return;
    if (auto* game = GameManager::i()) game->resume(away);
    if (away > kAttributionRefresh) engine::Attribution::connect();
    // Whichever way it was found, after its welcome-back was asked for: the screens a return
    // brings (the day's gift) take their turn behind it.
    engine::NotificationCenter::instance().post(this, RETURNED);
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<AppManager>("AppManager").done();
}

}  // namespace Tumblepaw::GameModule
