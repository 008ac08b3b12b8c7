/*
 * Registers the x-axis rocking animation.
 */
#include "ui/UITickTackX.hpp"

namespace {
// The fields belong to the base class, so their member pointers are cast to this type.
const bool registered = registerUIAnimation<UITickTackX>("UITickTackX")
                            .field("Duration", static_cast<float UITickTackX::*>(&UITickTack::Duration))
                            .field("Angle", static_cast<float UITickTackX::*>(&UITickTack::Angle))
                            .done();
}
