#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

// Routines that wait and resume: a callback runs once, on a later frame, after a delay of
// real frame time. A wait belongs to a node and never fires once that node is destroyed.
class Scheduler {
public:
    static Scheduler& instance();

    void wait(SceneNode* owner, double seconds, std::function<void()> callback);
    // Runs every wait that is due this frame, in order of due time then of start.
    void runDue();
    void clear() { waits_.clear(); }
    size_t pending() const { return waits_.size(); }

private:
    struct Wait {
        Ref<SceneNode> owner;
        double due;
        uint64_t startFrame;
        uint64_t seq;
        std::function<void()> callback;
    };
    std::vector<Wait> waits_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
