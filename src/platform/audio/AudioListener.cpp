/*
 * Registers AudioListener with the component registry during static initialisation, with no
 * fields.
 */
#include "platform/audio/AudioListener.hpp"

#include "platform/layout/ComponentRegistry.hpp"

namespace engine {

namespace {
const bool registered = ComponentRegistry::instance().add<AudioListener>("AudioListener").done();
}

}  // namespace engine
