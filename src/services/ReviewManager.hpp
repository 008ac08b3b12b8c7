#pragma once
#include <string>

#include "core/ManagerBase.hpp"

namespace Tumblepaw {

// Opens the app's store page so the player can rate the app.
class ReviewManager : public ManagerBase<ReviewManager> {
public:
    // The app's store identifier, taken when the manager is made.
    std::string _androidID;
    // Set by the scene; nothing in the game changes it.
    bool _canReviewInApp = false;

    ReviewManager();

    bool CanReviewInApp() const { return _canReviewInApp; }
    // Opens the store page, logs the store identifier and posts "onReview".
    void RequestReview();
};

}  // namespace Tumblepaw
