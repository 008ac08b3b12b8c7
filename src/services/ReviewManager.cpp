#include "services/ReviewManager.hpp"

#include "core/AppDefine.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Browser.hpp"
#include "services/GameUtil.hpp"

namespace Tumblepaw {

ReviewManager::ReviewManager() : _androidID(AppDefine::BUBDLE()) {}

void ReviewManager::RequestReview() {
    engine::Browser::openURL("market://details?id=" + _androidID);
    // Only phones have a store app for that address; elsewhere the same page on the web.
    GameUtil* util = GameUtil::Instance();
    if (!util || !util->isAndroid()) {
        engine::Browser::allow(AppDefine::ANDROID_STORE_URL());
        engine::Browser::openURL(AppDefine::ANDROID_STORE_URL());
    }
    engine::log::info("{}", _androidID);
    engine::NotificationCenter::instance().post(this, "onReview");
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<ReviewManager>("ReviewManager")
                            .field("_canReviewInApp", &ReviewManager::_canReviewInApp)
                            .done();
}

}  // namespace Tumblepaw
