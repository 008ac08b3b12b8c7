/*
 * Delays callbacks through the engine's scheduler on this service's own node, and answers from a
 * compile-time check whether the build targets Android.
 */
#include "services/GameUtil.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Scheduler.hpp"

void GameUtil::wait(float time, std::function<void()> callback) {
    engine::Scheduler::instance().wait(node(), time, std::move(callback));
}

bool GameUtil::isAndroid() const {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GameUtil>("GameUtil").done();
}
