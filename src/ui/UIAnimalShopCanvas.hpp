#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "master/AnimalMaster.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The shop: one row per animal level under a scrolling content, plus the preview row. Rows
// refresh once a second even while the shop is closed, so they are current when it opens.
class UIAnimalShopCanvas : public engine::Component {
public:
    static constexpr float TWEEN_TIME = 0.3f;

    std::vector<engine::Ref<engine::SceneNode>> nodeList;
    engine::Ref<engine::SceneNode> scrollContent;
    engine::Ref<engine::SceneNode> wrapper;
    engine::Ref<engine::SceneNode> nextNode;
    float _time = 0;

    void awake() override;
    void start() override;
    void update() override;

    void show();
    void hide();
    bool buy(const std::shared_ptr<const AnimalMaster>& animalMaster, bool free);
    void renderList();

    bool isShowing() const;
    // The first live shop in the scene, for rows and other screens.
    static UIAnimalShopCanvas* find();

private:
    bool built_ = false;
    // A second purchase inside one frame (a double click) is refused.
    uint64_t lastBuyFrame_ = UINT64_MAX;
};

}  // namespace Tumblepaw::UIModule
