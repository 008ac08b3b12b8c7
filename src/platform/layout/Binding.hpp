#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

// A layout-bound call: an operation of a component, found by name on a target node,
// called with an optional node argument ("arg": "self" passes the node that holds the event).
struct Binding {
    std::string operation;  // e.g. "UIManager.onClickButton", for messages and dumps
    Ref<Component> target;
    Ref<SceneNode> arg;
    std::function<void(Component&, SceneNode*)> call;

    void invoke() const {
        if (Component* t = target.get(); t && call) call(*t, arg.get());
    }
};

// An event with layout bindings plus listeners added and removed from code.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    std::vector<Binding> bindings;

    int addListener(Listener l) {
        listeners_.push_back({nextId_, std::move(l)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        for (auto& b : bindings) b.invoke();
        auto copy = listeners_;  // a listener may remove itself
        for (auto& [id, l] : copy) l(args...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
