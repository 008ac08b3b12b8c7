#pragma once
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The side list of unlocked levels that slides in from the right. Rows are only ever appended,
// and they follow every board change even while the list is closed.
class UIAnimalListCanvas : public engine::Component {
public:
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr float SLIDE_DISTANCE = 150;
    // In landscape the drawer rests this far (layout units) in from the window's right edge,
    // so that slid out it stands just left of the button rail.
    static constexpr float LANDSCAPE_RIGHT = 90;

    engine::Ref<engine::SceneNode> content;
    bool isShowing = false;
    engine::Ref<engine::SceneNode> wrapper;
    engine::Ref<engine::SceneNode> window;
    engine::Vec2 defaultPosition{400, 0};
    // Where the drawer rests for the window's shape.
    void placeForWindow();
    std::vector<engine::Ref<engine::SceneNode>> nodeList;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void toggle();
    void show();
    void hide();
    void onChangeBoxItemList();
    void renderList();

private:
    engine::Ref<engine::SceneNode> template_;
};

}  // namespace Tumblepaw::UIModule
