#pragma once

namespace engine {

// Runs every live tween on real frame time. (Placeholder until the tween library lands.)
class TweenManager {
public:
    static TweenManager& instance();
    void update(float dt);
    void clear();
};

}  // namespace engine
