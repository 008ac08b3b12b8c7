#pragma once
#include <memory>
#include <vector>

namespace engine {

class Component;

// The two lists an activation change fills (components coming up, going down), taken from a
// per-thread pool so that toggling a node or a component allocates nothing once warm. One pair
// per nesting level: an onEnable() may toggle other nodes while its caller's lists are in use.
class ActivationScratch {
public:
    ActivationScratch() {
        auto& p = pool();
        if (p.size() <= depth()) p.push_back(std::make_unique<Lists>());
        lists_ = p[depth()].get();
        ++depth();
        lists_->up.clear();
        lists_->down.clear();
    }
    ~ActivationScratch() { --depth(); }
    ActivationScratch(const ActivationScratch&) = delete;
    ActivationScratch& operator=(const ActivationScratch&) = delete;

    std::vector<Component*>& up() { return lists_->up; }
    std::vector<Component*>& down() { return lists_->down; }

private:
    struct Lists {
        std::vector<Component*> up, down;
    };
    static std::vector<std::unique_ptr<Lists>>& pool() {
        thread_local std::vector<std::unique_ptr<Lists>> p;
        return p;
    }
    static size_t& depth() {
        thread_local size_t d = 0;
        return d;
    }
    Lists* lists_;
};

}  // namespace engine
