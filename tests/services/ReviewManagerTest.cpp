/*
 * Asks for a review on a build that cannot review in-app and follows what happens through three
 * recorders. The browser history shows which page was opened, an observer collects who sent the
 * notification, and a captured log shows what was written. The browser history is reset on both
 * sides of the request because it is static and would otherwise carry over between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppDefine.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Browser.hpp"
#include "services/ReviewManager.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;

TEST(ReviewManagerTest, ReviewOpensTheGamesOwnPageAndPostsOnReview) {
    GameHarness game{GameHarness::Options{.scene = ""}};
    ASSERT_TRUE(game.start());
    engine::Browser::reset();
    engine::SceneNode* node = game.scene().createRoot("ReviewManager");
    ReviewManager* review = node->addComponent<ReviewManager>();
    ASSERT_EQ(ReviewManager::i(), review);
    EXPECT_FALSE(review->CanReviewInApp());
    EXPECT_EQ(review->_androidID, AppDefine::BUBDLE());

    std::vector<engine::Object*> senders;
    // The sender is recorded rather than checked inside the callback, so a notification that never
    // arrives, or arrives twice, also fails the comparison below.
    engine::NotificationCenter::instance().addObserver(node->addComponent<engine::Component>(), "onReview",
                                                       [&](const engine::Notification& n) {
                                                           senders.push_back(n.sender);
                                                           EXPECT_FALSE(n.hasData);
                                                       });
    std::vector<std::string> log;
    // Capture surrounds just the request and is switched off again before the local vector goes
    // away.
    engine::log::captureInto(&log);
    review->RequestReview();
    engine::log::captureInto(nullptr);

    // The desktop has no store app: the game's own page takes the review.
    EXPECT_EQ(engine::Browser::history(), std::vector<std::string>{AppDefine::HOMEPAGE_URL()});
    EXPECT_TRUE(engine::Browser::isAllowed(AppDefine::HOMEPAGE_URL()));
    EXPECT_EQ(senders, std::vector<engine::Object*>{review});
    // The store id may be used but must not show up in any log line.
    for (const std::string& line : log) EXPECT_EQ(line.find(AppDefine::BUBDLE()), std::string::npos) << line;
    engine::Browser::reset();
}
