/*
 * Registers Box under its name with the component registry during static initialisation.
 */
#include "board/Box.hpp"

#include "platform/layout/ComponentRegistry.hpp"

namespace Tumblepaw::BoxModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<Box>("Box").done();
}

}  // namespace Tumblepaw::BoxModule
