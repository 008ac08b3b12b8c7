#include "ui/UIAnimationBehaviour.hpp"

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/PointerEventRelay.hpp"

void UIAnimationBehaviour::start() {
    // The tween manager needs no set-up of its own, so there is nothing to initialise here.
    engine::Ref<UIAnimationBehaviour> self(this);
    // The relay may sit on a parent that outlives this component: call through a weak handle.
    auto call = [self](void (UIAnimationBehaviour::*fn)()) {
        return [self, fn] {
            if (UIAnimationBehaviour* a = self.get()) (a->*fn)();
        };
    };
    switch (TriggerType) {
        case TriggerTypes::EveryTime:
            PursueGoBack();
            break;
        case TriggerTypes::MouseEnter:
            if (engine::PointerEventRelay* relay = findOrAddRelay()) {
                relay->onPointerEnter.addListener(call(&UIAnimationBehaviour::OnTriggerEventMouseEnter));
                relay->onPointerExit.addListener(call(&UIAnimationBehaviour::OnTriggerEventMouseExit));
            }
            break;
        case TriggerTypes::Click:
            if (engine::PointerEventRelay* relay = findOrAddRelay()) {
                relay->onPointerDown.addListener(call(&UIAnimationBehaviour::OnTriggerEventClickDown));
                relay->onPointerUp.addListener(call(&UIAnimationBehaviour::OnTriggerEventClickUp));
            }
            break;
        case TriggerTypes::None:
            break;
    }
}

void UIAnimationBehaviour::onEditorValidate() {}

void UIAnimationBehaviour::OnTriggerEventMouseEnter() {
    PursueGo();
}
void UIAnimationBehaviour::OnTriggerEventMouseExit() {
    PursueBack();
}
void UIAnimationBehaviour::OnTriggerEventClickDown() {
    PursueGo();
}
void UIAnimationBehaviour::OnTriggerEventClickUp() {
    PursueBack();
}

engine::PointerEventRelay* UIAnimationBehaviour::findOrAddRelay() {
    for (engine::SceneNode* n = node(); n; n = n->parent())
        if (auto* relay = n->getComponent<engine::PointerEventRelay>()) return relay;
    return node()->addComponent<engine::PointerEventRelay>();
}

void UIAnimationBehaviour::PursueGo() {
    play(PursueGoSequence(), true);
}
void UIAnimationBehaviour::PursueBack() {
    play(PursueBackSequence(), false);
}
void UIAnimationBehaviour::PursueGoBack() {
    play(PursueGoBackSequence(), false);
}

void UIAnimationBehaviour::play(engine::Sequence seq, bool go) {
    // Stop the running sequence where it is (killing rather than pausing, so stopped
    // sequences do not pile up); the new one starts from the element's current state.
    if (_last_sequence.isPlaying()) _last_sequence.kill(false);
    _last_sequence = seq;
    // An empty sequence (a fade without a graphic) must not loop: it would never end a frame.
    bool endless = IsLoopPlay() && _last_sequence.duration() > 0;
    _last_sequence.loops(endless ? -1 : 1, engine::LoopType::Restart);
    engine::Ref<UIAnimationBehaviour> self(this);
    _last_sequence.onComplete([self, go] {
        UIAnimationBehaviour* a = self.get();
        if (!a) return;
        if (go)
            a->FinishPursueGo();
        else
            a->FinishPursueBack();
    });
    _last_sequence.play();
}
