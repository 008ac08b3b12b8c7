#pragma once
#include <memory>
#include <string>

#include "master/AnimalMaster.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::UIModule {

class UIAnimalShopCanvas;

// One row of the shop: a level's icon, title, price and its buy and video buttons. The preview
// row (the next level, or the placeholder past the last one) is the same component.
class UIAnimalShopNode : public engine::Component {
public:
    static constexpr const char* THANKS_TEXT = "Thanks!";
    static constexpr const char* FULL_TEXT = "Full...";
    static constexpr const char* UNKNOWN_PRICE = "?????";
    // The price label on the buy button, below the row.
    static constexpr const char* BUTTON_PRICE = "ActionButton/Price";
    static constexpr const char* WAIT_FOR_UPDATE = "Wait For Update.";

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Text> levelNumber;  // the badge on the picture
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Button> movieButton;
    std::shared_ptr<const AnimalMaster> animalMaster;
    bool isNextNode = false;
    bool isWaitForUpdate = false;
    engine::Vec2 iconPositionDefault{};

    void awake() override;

    void init(std::shared_ptr<const AnimalMaster> master) { animalMaster = std::move(master); }
    void initForNext(std::shared_ptr<const AnimalMaster> master);
    void initForUpdate();
    void initRender();
    void render();
    void buttonRender();
    double getShopGold() const;

    void thanks(engine::SceneNode* target);
    void full(engine::SceneNode* target);

    void onClickActionButton();
    void onClickMovieButton();
    void onClickAnimalIcon();

private:
    void balloon(const std::string& text, bool hop);
    UIAnimalShopCanvas* canvas() const;
};

}  // namespace Tumblepaw::UIModule
