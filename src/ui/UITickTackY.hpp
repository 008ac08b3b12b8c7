#pragma once
#include "ui/UITickTack.hpp"

// Rocks about the y axis: +Angle, rest, -Angle, rest.
class UITickTackY : public UITickTack {
protected:
    engine::Vec3 axis() const override { return {0, 1, 0}; }
};
