/*
 * Queues finished nodes by reference and hands back the oldest one still alive, dropping dead
 * entries on the way.
 */
#include "items/Pooler.hpp"

namespace Tumblepaw::BoxItemModule {

engine::SceneNode* Pooler::get() {
    while (!list.empty()) {
        engine::Ref<engine::SceneNode> o = list.front();
        list.pop_front();
        if (o) return o.get();
    }
    return nullptr;
}

void Pooler::add(engine::SceneNode* o) {
    if (o) list.emplace_back(o);
}

}  // namespace Tumblepaw::BoxItemModule
