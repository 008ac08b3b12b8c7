/*
 * Keeps a list of handlers per event name and calls them when that name is posted. Both post()
 * forms build a Notification and hand it to deliver(), which runs the handlers before returning.
 * Entries whose owner is gone are dropped lazily, during a removal or after a delivery that met
 * one.
 */
#include "platform/hub/NotificationCenter.hpp"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter c;
    return c;
}

void NotificationCenter::addObserver(Component* observer, const std::string& name, Handler handler) {
    if (!observer || !handler) return;
    // Nothing checks for duplicates: adding the same observer twice gets it called twice per post.
    observers_[name].push_back({Ref<Component>(observer), std::move(handler)});
}

void NotificationCenter::removeObserver(Component* observer, const std::string& name) {
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return !e.owner || e.owner.get() == observer; });
}

void NotificationCenter::removeObserver(Component* observer) {
    for (auto& [name, list] : observers_)
        std::erase_if(list, [&](const Entry& e) { return !e.owner || e.owner.get() == observer; });
}

void NotificationCenter::post(Object* sender, const std::string& name) {
    deliver(Notification{sender, name, {}, false});
}

void NotificationCenter::post(Object* sender, const std::string& name, std::map<std::string, std::any> data) {
    deliver(Notification{sender, name, std::move(data), true});
}

void NotificationCenter::deliver(const Notification& n) {
    auto it = observers_.find(n.name);
    if (it == observers_.end()) return;
    // Copy: a handler may add or remove observers while we deliver.
    std::vector<Entry> list = it->second;
    bool stale = false;
    for (auto& e : list) {
        if (!e.owner || e.owner->isDestroyed()) {
            stale = true;
            continue;
        }
        // Because this is the copy, an observer removed by an earlier handler still gets this
        // notification unless its owner is destroyed.
        e.handler(n);
    }
    if (stale) {
        // Looked up afresh, since a handler may have added names or cleared the map, leaving the
        // old iterator invalid.
        auto again = observers_.find(n.name);
        if (again != observers_.end()) std::erase_if(again->second, [](const Entry& e) { return !e.owner; });
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = observers_.find(name);
    if (it == observers_.end()) return 0;
    size_t n = 0;
    for (auto& e : it->second)
        if (e.owner) ++n;
    return n;
}

}  // namespace engine
