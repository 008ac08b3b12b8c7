#pragma once
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxItemModule {

// Draws an animal: its level's picture, which way it faces, its hop, its squash and its sweat.
class AnimalRenderer : public engine::Component {
public:
    static constexpr const char* SPRITE_PATH = "Sprites/Animals/";
    static constexpr const char* BADGE_TEMPLATE = "Templates/ForAnimal/LevelBadge";
    // The badge's middle, from the tile: beside the head, over the back and the tail, clear of
    // the head, the paws, the neighbour's head and the paws of the dog in the row above.
    static constexpr float BADGE_X = 0.29f;
    static constexpr float BADGE_Y = 0.30f;

    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Ref<engine::SpriteRenderer> sweatRenderer;

    // Creates the "RENDER" and "SWEAT" children.
    void init();
    // Back on the resting layer, facing its building, with its level's picture.
    void render();
    // The hop of one play, always from the tile position.
    void attackEffect();
    void fxKill();
    void fxLevelup();
    // Below 0 hides the drops; otherwise the two pictures alternate every 0.3 s.
    void fxSweat(float time);
    // Held under the finger, the dog with its sweat and badge is drawn over the HUD and the sell
    // strip; let go, it goes back among the board's objects.
    void hold(bool held);

    // Follows the level-numbers option as the player switches it.
    void update() override;

private:
    // The level in a small round badge at the dog's back, while the option is on.
    void renderBadge();
    // On the side the dog turns away from, so it follows the mirroring.
    void placeBadge();
    engine::Ref<engine::SceneNode> badge_;
    int badgeLevel_ = -1;
};

}  // namespace Tumblepaw::BoxItemModule
