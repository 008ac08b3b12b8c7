/*
 * Switches the sell strip on and off and writes the price on it. toggleSell acts directly, while
 * showSold leaves the strip up and lets update take it down when the linger time runs out.
 */
#include "ui/MainOptionMenuCanvas.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw {

void MainOptionMenuCanvas::toggleSell(bool b) {
    // A direct switch cancels a pending hide; otherwise a strip shown again soon after a sale
    // would vanish when the old time ran out.
    lingerFor_ = 0;
    engine::SceneNode* area = sellWrapper.get();
    if (area && area->activeSelf() != b) area->setActive(b);
}

void MainOptionMenuCanvas::showSold() {
    toggleSell(true);
    // Set after toggleSell, which clears it.
    lingerFor_ = SOLD_LINGER;
}

void MainOptionMenuCanvas::update() {
    if (lingerFor_ <= 0) return;
    lingerFor_ -= engine::Time::deltaTime();
    if (lingerFor_ <= 0) toggleSell(false);
}

void MainOptionMenuCanvas::setSellPrice(double gold) {
    // Asked every frame of a drag: the text is rebuilt only when the dog's price differs.
    if (gold == shownPrice_) return;
    engine::SceneNode* area = sellWrapper.get();
    engine::SceneNode* price = area ? area->find("Price") : nullptr;
    auto* t = price ? price->getComponent<engine::Text>() : nullptr;
    if (!t) return;
    // Remembered only once the label is found, so a missing label is tried again on the next call.
    shownPrice_ = gold;
    t->text = "+" + GoldLogic::getGoldStr(gold);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<MainOptionMenuCanvas>("MainOptionMenuCanvas")
                            .field("sellWrapper", &MainOptionMenuCanvas::sellWrapper)
                            .done();
}

}  // namespace Tumblepaw
