#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLedger.hpp"

namespace Tumblepaw::UIModule {

// The bonus screen for offline earnings and treasure gold, with the offer to triple the amount
// by watching a reward video. The amount has been credited before the screen opens.
class ResumeBonusCanvas : public engine::Component {
public:
    engine::Ref<engine::Text> goldLabel;
    // How long the player was away; the treasure's screen has none.
    engine::Ref<engine::Text> awayLabel;
    double earn = 0;
    double awaySeconds = 0;

    void awake() override;
    GoldLedger::Source source = GoldLedger::Source::AWAY;

    void init(double amount, GoldLedger::Source from) {
        earn = amount;
        source = from;
    }
    void show();
    void reward();
    void hide();

private:
    // A reward video asked for and not yet answered: a second press waits for it.
    bool rewarding_ = false;
};

}  // namespace Tumblepaw::UIModule
