#pragma once
#include "platform/scene/Component.hpp"

namespace engine {

// Marks the node that hears the scene. The mixer has a single output, so one listener (or
// none) sounds the same; it exists so that scenes can be checked for one.
class AudioListener : public Component {};

}  // namespace engine
