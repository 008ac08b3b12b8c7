#include "platform/scene/Scheduler.hpp"

#include <algorithm>

#include "platform/time/Time.hpp"

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void Scheduler::wait(SceneNode* owner, double seconds, std::function<void()> callback) {
    if (!owner || !callback) return;
    waits_.push_back({Ref<SceneNode>(owner), Time::time() + (seconds > 0 ? seconds : 0), Time::frameCount(),
                      nextSeq_++, std::move(callback)});
}

void Scheduler::runDue() {
    if (waits_.empty()) return;
    double now = Time::time();
    uint64_t frame = Time::frameCount();
    std::vector<Wait> due;
    std::erase_if(waits_, [&](Wait& w) {
        if (!w.owner) return true;  // its node is gone: it never fires
        // Never on the frame it started, so wait(0) resumes on the next frame.
        if (w.startFrame >= frame || w.due > now + 1e-9) return false;
        due.push_back(std::move(w));
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const Wait& a, const Wait& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& w : due)
        if (w.owner) w.callback();
}

}  // namespace engine
