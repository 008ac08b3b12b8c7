/*
 * Registers the y-axis rocking animation during static initialisation, with the inherited Duration
 * and Angle as its fields.
 */
#include "ui/UITickTackY.hpp"

namespace {
const bool registered = registerUIAnimation<UITickTackY>("UITickTackY")
                            .field("Duration", static_cast<float UITickTackY::*>(&UITickTack::Duration))
                            .field("Angle", static_cast<float UITickTackY::*>(&UITickTack::Angle))
                            .done();
}
