#pragma once
#include <memory>
#include <string>

#include "master/AnimalMaster.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw {

// The collection card of one animal level: name, picture, merges, luck and income.
// Its first child is the card, switched on and off.
class DexCanvas : public engine::Component {
public:
    static constexpr int MAX_MERGE_COUNT = 9999;

    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> mergeCountLabel;
    engine::Ref<engine::Text> luckLevelLabel;
    engine::Ref<engine::Text> earnLabel;
    engine::Ref<engine::Image> animalImage;
    engine::Ref<engine::Image> luckExpContent;
    std::shared_ptr<const AnimalMaster> animalMaster;
    engine::Vec2 defaultImagePosition{};

    void awake() override;
    void show(std::shared_ptr<const AnimalMaster> master);
    void hide();
    void render();

    bool isShowing() const;
    // The income text: gold per second with the rebirth bonus, and its percentage when above 1.
    static std::string earnText(const AnimalMaster& master);
    static DexCanvas* find();
};

}  // namespace Tumblepaw
