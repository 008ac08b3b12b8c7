#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace engine {

// One posted event: who sent it, its name, and an optional string-keyed table.
struct Notification {
    Object* sender = nullptr;
    std::string name;
    std::map<std::string, std::any> data;
    bool hasData = false;

    template <class T>
    T get(const std::string& key, T fallback = T{}) const {
        auto it = data.find(key);
        if (it == data.end()) return fallback;
        if (auto* v = std::any_cast<T>(&it->second)) return *v;
        return fallback;
    }
};

// Event hub keyed by name. Delivery is synchronous, inside post(), in registration order.
// An observer is owned by its component: once the component is destroyed it is never called.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& instance();

    void addObserver(Component* observer, const std::string& name, Handler handler);
    void removeObserver(Component* observer, const std::string& name);
    void removeObserver(Component* observer);
    void post(Object* sender, const std::string& name);
    void post(Object* sender, const std::string& name, std::map<std::string, std::any> data);
    void clear() { observers_.clear(); }
    size_t observerCount(const std::string& name) const;

private:
    void deliver(const Notification& n);
    struct Entry {
        Ref<Component> owner;
        Handler handler;
    };
    std::unordered_map<std::string, std::vector<Entry>> observers_;
};

}  // namespace engine
