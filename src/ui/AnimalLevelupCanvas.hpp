#pragma once
#include <memory>
#include <string>
#include <vector>

#include "master/AnimalMaster.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

// Announces a new best animal level: shows the animal, reports it, offers to share a screenshot
// and asks for a review once the player has come far enough to care.
class AnimalLevelupCanvas : public engine::Component {
public:
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> newsLabel;  // what the level opened, one line each
    std::shared_ptr<const AnimalMaster> animalMaster;

    // The level whose screen asks for a store review when it closes.
    static constexpr int REVIEW_LEVEL = 10;
    // Seconds the merge's burst plays before this screen covers it.
    static constexpr float BURST_TIME = 0.6f;

    // What reaching `level` opened: shop rows, baskets that start to drop, and the tiles and
    // houses the island opened for it.
    static std::vector<std::string> news(int level);

    void awake() override;
    void init(std::shared_ptr<const AnimalMaster> master) { animalMaster = std::move(master); }
    void show();
    void hide();
    void onClickButton(engine::SceneNode* btn);

private:
    void render();
    void sendAnalytics();
    void share();
};

}  // namespace Tumblepaw::UIModule
