/*
 * Switches the sell area on or off on request, touching the node only when its state really
 * changes, so repeated calls with the same value cost little.
 */
#include "ui/MainOptionMenuCanvas.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw {

void MainOptionMenuCanvas::toggleSell(bool b) {
    engine::SceneNode* area = sellWrapper.get();
    if (area && area->activeSelf() != b) area->setActive(b);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MainOptionMenuCanvas>("MainOptionMenuCanvas")
                            .field("sellWrapper", &MainOptionMenuCanvas::sellWrapper)
                            .done();
}

}  // namespace Tumblepaw
