#pragma once
#include "ui/UITickTack.hpp"

// Rocks about the x axis: +Angle, rest, -Angle, rest.
class UITickTackX : public UITickTack {
protected:
    engine::Vec3 axis() const override { return {1, 0, 0}; }
};
