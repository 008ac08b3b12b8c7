/*
 * Finds a tile's three sea nodes by name, keeps them hidden until asked for, and sets the foam and
 * wave moving. The wave node's active flag also records that the movement has started, so the
 * repeated calls from tile refreshes don't stack up. sortingOrder is read when a part is shown, so
 * it has to be set before that.
 */
#include "board/BoxOptionRenderer.hpp"

#include <array>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/math/Random.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/Tween.hpp"

namespace Tumblepaw::BoxModule {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BoxOptionRenderer>("BoxOptionRenderer")
                            .field("sortingOrder", &BoxOptionRenderer::sortingOrder)
                            .done();

// Accepts a null node or one without a sprite renderer and leaves it alone.
void putUnderSea(engine::SceneNode* n, int order) {
    if (auto* r = n ? n->getComponent<engine::SpriteRenderer>() : nullptr) {
        r->sortingLayerName = "UnderSea";
        r->sortingOrder = order;
    }
}
}  // namespace

void BoxOptionRenderer::awake() {
    waveWrapper = node()->find("WAVE_WRAPPER");
    wave = node()->find("WAVE");
    reef = node()->find("REEF");
    for (engine::SceneNode* n : {waveWrapper.get(), wave.get(), reef.get()})
        if (n) n->setActive(false);
}

void BoxOptionRenderer::renderWave() {
    // Already drifting: starting the drift again would push the pieces further out each time.
    if (wave && wave->activeSelf()) return;
    if (wave) wave->setActive(true);
    if (waveWrapper) {
        waveWrapper->setActive(true);
        // The neighbour offsets that point down the screen, towards the open sea.
        static constexpr std::array<engine::Vec2, 4> seaward{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}}};
        // The shorter of the two lists ends the loop, so pieces beyond the fourth stay unmoved.
        for (size_t k = 0; k < waveWrapper->childCount() && k < seaward.size(); ++k) {
            engine::SceneNode* piece = waveWrapper->child(k);
            putUnderSea(piece, sortingOrder);
            // The target is fixed from the piece's present place: piece 1, with offset (1, -1),
            // drifts 0.1 right and 0.1 down.
            engine::Vec3 to = piece->localPosition + engine::Vec3(seaward[k] * 0.1f);
            engine::Tween::localMoveTo(piece, to, 2.0f)
                .loops(-1, engine::LoopType::Yoyo)
                .ease(engine::Ease::OutCirc);
        }
    }
    if (wave) {
        putUnderSea(wave.get(), sortingOrder);
        // The random delay of up to a second keeps the waves of different tiles out of step.
        engine::Tween::scaleTo(wave.get(), 1.3f, 2.0f)
            .loops(-1, engine::LoopType::Yoyo)
            .ease(engine::Ease::Linear)
            .delay(engine::Random::range(0.0f, 1.0f));
    }
}

void BoxOptionRenderer::renderReef() {
    if (!reef) return;
    reef->setActive(true);
    // One step above the foam and the wave, so the reef is drawn over them within the same layer.
    putUnderSea(reef.get(), sortingOrder + 1);
}

void BoxOptionRenderer::hideWave() {
    if (waveWrapper) waveWrapper->setActive(false);
    if (wave) wave->setActive(false);
}

void BoxOptionRenderer::hideReef() {
    if (reef) reef->setActive(false);
}

}  // namespace Tumblepaw::BoxModule
