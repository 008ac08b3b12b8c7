/*
 * Copies the drop timer's progress into the image's fill, both on enabling and on every frame.
 */
#include "ui/UISpawnImage.hpp"

#include "game/TimerManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"

namespace Tumblepaw {

void UISpawnImage::render() {
    engine::Image* img = content.get();
    TimerManager* timer = TimerManager::i();
    // With no image or no timer the bar keeps its last fill.
    if (img && timer) img->fillAmount = timer->getSpawnTimeNext();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<UISpawnImage>("UISpawnImage")
                            .field("content", &UISpawnImage::content)
                            .done();
}

}  // namespace Tumblepaw
