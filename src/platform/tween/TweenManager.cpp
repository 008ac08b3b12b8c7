#include "platform/tween/TweenManager.hpp"

namespace engine {
TweenManager& TweenManager::instance() {
    static TweenManager t;
    return t;
}
void TweenManager::update(float) {}
void TweenManager::clear() {}
}  // namespace engine
