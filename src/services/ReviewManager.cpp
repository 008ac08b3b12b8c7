#include "services/ReviewManager.hpp"

#include "core/AppDefine.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Browser.hpp"

namespace Tumblepaw {

ReviewManager::ReviewManager() : _androidID(AppDefine::BUBDLE()) {}

void ReviewManager::RequestReview() {
    // A desktop has no store app to rate the game in: its own page takes the reviews.
    engine::Browser::openURL(AppDefine::HOMEPAGE_URL());
    engine::log::debug("review for {}", _androidID);
    engine::NotificationCenter::instance().post(this, "onReview");
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<ReviewManager>("ReviewManager")
                            .field("_canReviewInApp", &ReviewManager::_canReviewInApp)
                            .done();
}

}  // namespace Tumblepaw
