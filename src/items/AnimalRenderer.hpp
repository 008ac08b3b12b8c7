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

    // Follows the level-numbers option as the player switches it.
    void update() override;

private:
    // The level in a small round badge at the dog's side, while the option is on.
    void renderBadge();
    engine::Ref<engine::SceneNode> badge_;
    int badgeLevel_ = -1;
};

}  // namespace Tumblepaw::BoxItemModule
