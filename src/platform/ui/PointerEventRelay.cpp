/*
 * Registers PointerEventRelay and its five events under their layout names, so a layout can bind
 * to them; this runs during static initialisation, and the string names are what layouts must
 * match.
 */
#include "platform/ui/PointerEventRelay.hpp"

#include "platform/layout/ComponentRegistry.hpp"

namespace engine {

namespace {
const bool registered = ComponentRegistry::instance()
                            .add<PointerEventRelay>("PointerEventRelay")
                            .field("onPointerEnter", &PointerEventRelay::onPointerEnter)
                            .field("onPointerExit", &PointerEventRelay::onPointerExit)
                            .field("onPointerDown", &PointerEventRelay::onPointerDown)
                            .field("onPointerUp", &PointerEventRelay::onPointerUp)
                            .field("onPointerClick", &PointerEventRelay::onPointerClick)
                            .done();
}  // namespace

}  // namespace engine
