#pragma once
#include <string>

#include "core/ManagerBase.hpp"
#include "items/Pooler.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxItemModule {

// The board's floating effects and its touch and merge sounds. Popups are reused through
// first-in first-out pools, so a busy board does not keep creating objects.
class EffectManager : public ManagerBase<EffectManager> {
public:
    static constexpr const char* GOLD_TEMPLATE = "Templates/ForEffect/EffectGoldCanvas";
    static constexpr const char* LABEL_NAME = "EffectLabel";

    Pooler goldPooler;
    Pooler baketsuPooler;

    // The amount rising above a board object and fading out.
    void showGold(engine::SceneNode* o, double gold);
    // A copy of the button's "EffectLabel" rising from it; the label itself stays hidden.
    void showBaketsu(engine::SceneNode* o);
    void seTouch();
    void seMerge();

private:
    engine::SceneNode* newGoldCanvas();
    static void playOneOf(const char* a, const char* b);
};

}  // namespace Tumblepaw::BoxItemModule
