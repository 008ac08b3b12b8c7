#pragma once
#include <cstdint>

#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"

// The board's tap dispatcher: a press that does not land on the UI is announced as
// "onGesture" with the board object under the finger, or none for empty space.
class GestureManager : public engine::Component {
public:
    enum class TYPE : int32_t { SINGLE = 0, DOUBLE = 1, HOLD = 2 };

    void update() override;

    // Whether UI elements other than those tagged "NoUI" or "Ticker" lie under the point.
    bool _isUiHit(engine::Vec2 _scrPos) const;
    void _notify(engine::SceneNode* o, TYPE type);
    void _emptyTap();
};
