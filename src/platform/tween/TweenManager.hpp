#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/TweenEntry.hpp"

namespace engine {

class SceneNode;
class TweenHandle;
class Sequence;

// Runs every live tween on real frame time; the engine loop calls update() once per frame.
// Callbacks may create or kill tweens freely. A tween created during update() first moves on
// the next update(). Updating allocates nothing: entries are recycled and run in place.
class TweenManager {
public:
    static TweenManager& instance();

    void update(float dt);
    // Kills every tween without callbacks.
    void clear();
    // Top-level tweens and sequences still running (paused ones included).
    size_t activeCount() const;
    // Of those, the ones that move, scale, turn or shake a node at `root` or below it (a
    // sequence with any such step counts); fades and colour changes do not.
    size_t movingCount(const SceneNode& root) const;

    // For players who are sensitive to motion: bounces, shakes, springy easing and looping
    // moves, scales and turns are not played. Each such tween ends at once where it would have
    // ended (its callbacks fire); an endless one stops where it stands. Glides, fades and colour
    // changes play as usual.
    void setReducedMotion(bool on) { reducedMotion_ = on; }
    bool reducedMotion() const { return reducedMotion_; }

private:
    friend class TweenHandle;
    friend class Sequence;
    friend struct Tween;
    friend TweenHandle tween_detail::start(tween_detail::Entry&& e);
    using Entry = tween_detail::Entry;

    TweenManager() = default;
    Entry* find(uint32_t index, uint32_t serial) const;
    // Allocates (or recycles) an entry and schedules it; returns its slot.
    uint32_t create(Entry&& e);
    TweenHandle handle(uint32_t index) const;

    bool ownerAlive(const Entry& e) const;
    bool showyMotion(const Entry& e) const;
    bool moves(const Entry& e) const;
    // The owner, skipping its handle's check while no object was deleted since it read live.
    SceneNode* ownerOf(const Entry& e) const;
    void markDead(Entry& e);
    void free(uint32_t index);
    void complete(Entry& e);
    int killOwnedBy(SceneNode* node, bool complete);

    // Moves an entry to time `u` (delay included), applying values and, when moving forward,
    // firing callbacks in time order.
    void advance(Entry& e, double u);
    bool stepWithinLoop(Entry& e, float dt);
    void playLoops(Entry& e, double tOld, double tNew, bool fromStart);
    void applyTween(Entry& e, int loop, double local);
    void sequenceSpan(Entry& e, double a, double b, bool includeA);
    void sequenceAt(Entry& e, double s);
    void capture(Entry& e);
    void read(const Entry& e, float out[4]) const;
    void write(Entry& e, const float v[4]);

    // Entries in blocks that never move: references stay good while callbacks create tweens,
    // and tweens made together sit together, so a frame's pass reads memory in order.
    class Slots {
    public:
        Entry& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        size_t size() const { return size_; }
        uint32_t push(Entry&& e) {
            if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<Entry[]>(kBlock));
            (*this)[size_] = std::move(e);
            return static_cast<uint32_t>(size_++);
        }
        void clear() {
            blocks_.clear();
            size_ = 0;
        }

    private:
        static constexpr size_t kBlock = 64;
        std::vector<std::unique_ptr<Entry[]>> blocks_;
        size_t size_ = 0;
    };
    Slots slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> run_;  // top-level entries in creation order
    // Each run_ entry's owner as it was created (an owner never changes while its slot is in
    // run_): lets killOwnedBy pass over other nodes' tweens without touching them.
    std::vector<const SceneNode*> runOwner_;
    uint32_t nextSerial_ = 1;
    bool reducedMotion_ = false;
    int busy_ = 0;  // inside update() or a completing kill: entries must stay put
};

}  // namespace engine
