#pragma once
#include <memory>

#include "master/AnimalMaster.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

// One row of the animal list: icon (dimmed when none of the level is on the board), level and stars.
class UIAnimalListNode : public engine::Component {
public:
    static constexpr float DIM_ALPHA = 0.3f;

    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::SceneNode> stars;
    std::shared_ptr<const AnimalMaster> animalMaster;

    void awake() override;
    void init(std::shared_ptr<const AnimalMaster> master) { animalMaster = std::move(master); }
    void render();
    void onClickIcon();

    // Whether an animal of that level stands on the board.
    static bool onBoard(int level);
};

}  // namespace Tumblepaw::UIModule
