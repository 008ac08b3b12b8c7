#pragma once
#include <string>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/Sequence.hpp"

namespace engine {
class PointerEventRelay;
}

// Drop-in UI animation: a subclass supplies go (away from rest), back (to rest) and go-back
// (a full cycle) sequences; the trigger set in the layout decides when they play. A new play
// interrupts the running one where it is, so the next starts from the element's current state.
class UIAnimationBehaviour : public engine::Component {
public:
    enum class TriggerTypes { None = 0, EveryTime = 1, MouseEnter = 2, Click = 3 };

    TriggerTypes TriggerType = TriggerTypes::None;
    engine::Sequence _last_sequence;

    virtual engine::Sequence PursueGoSequence() = 0;
    virtual engine::Sequence PursueBackSequence() = 0;
    virtual engine::Sequence PursueGoBackSequence() = 0;
    void start() override;
    // Edit-time hook (replays go-back for looping components); the running game never edits.
    virtual void onEditorValidate();
    virtual void OnTriggerEventMouseEnter();
    virtual void OnTriggerEventMouseExit();
    virtual void OnTriggerEventClickDown();
    virtual void OnTriggerEventClickUp();

    bool IsLoopPlay() const { return TriggerType == TriggerTypes::EveryTime; }
    virtual bool IsTickTack() const { return false; }

    void PursueGo();
    void PursueBack();
    void PursueGoBack();

    // The relay on this element or a parent, or a new one on this element.
    engine::PointerEventRelay* findOrAddRelay();

protected:
    virtual void FinishPursueGo() {}
    virtual void FinishPursueBack() {}

private:
    void play(engine::Sequence seq, bool go);
};

// Registers a concrete animation under `name` with the shared trigger field and play operations;
// chain the subclass's own fields onto the result.
template <class T>
engine::TypeBuilder<T> registerUIAnimation(const std::string& name) {
    auto b = engine::ComponentRegistry::instance().add<T>(name);
    b.field("TriggerType", std::function<void(T&, const engine::Json&, engine::LoadContext&)>(
                               [](T& c, const engine::Json& v, engine::LoadContext& ctx) {
                                   engine::layout_detail::readInto(c.TriggerType, v, ctx);
                               }));
    b.op("PursueGo", &T::PursueGo).op("PursueBack", &T::PursueBack).op("PursueGoBack", &T::PursueGoBack);
    return b;
}
