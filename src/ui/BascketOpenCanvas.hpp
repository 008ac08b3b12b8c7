#pragma once
#include <functional>
#include <memory>

#include "master/AnimalMaster.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::UIModule {

// The opening of a gift basket: the egg's lid lifts off the drawn animal, then a result frame
// shows it and offers one better draw for a reward video. Closing hands the animal back.
class BascketOpenCanvas : public engine::Component {
public:
    using Callback = std::function<void(std::shared_ptr<const AnimalMaster>)>;

    engine::Ref<engine::SceneNode> wrapper;
    std::shared_ptr<const AnimalMaster> animalMaster;
    Callback callback;
    bool _isShowing = false;
    float _time = 0;
    int _count = 0;

    static constexpr const char* TEMPLATE = "Templates/ForDialog/BascketOpenCanvas";
    // Lid speed and height in reference units.
    static constexpr float LID_SPEED = 400;
    static constexpr float LID_HEIGHT = 200;

    // The live canvas; made from its template when the scene has none.
    static BascketOpenCanvas* find();

    void awake() override;
    void update() override;
    // Starts an opening. One at a time: while another basket's opening runs this does nothing
    // and answers false, so that basket stays closed and can be tapped later.
    bool show(Callback cb);
    // An opening is on screen or waiting for its close.
    bool isOpening() const { return static_cast<bool>(callback); }
    void close();
    void onClickButton(engine::SceneNode* btn);

private:
    // A reward video asked for and not yet answered: further upgrade presses wait for it.
    bool upgrading_ = false;
    // Counts openings, so a video answer knows whether its opening is still on screen.
    int opening_ = 0;
    // Draws the animal (an upgrade when one is drawn already) and plays the lid.
    void draw();
    void placeLid();
    void finish();
    void upgrade();
};

}  // namespace Tumblepaw::UIModule
