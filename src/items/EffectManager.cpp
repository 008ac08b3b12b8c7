#include "items/EffectManager.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/AudioService.hpp"
#include "presentation/TemplateFinder.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<EffectManager>("EffectManager").done();

// Opaque again, then faded out over a second: a reused popup must not start half faded.
template <class G>
void fadeOut(G* graphic, engine::SceneNode* owner) {
    if (!graphic) return;
    engine::Color c = graphic->color;
    c.a = 1;
    graphic->color = c;
    engine::Tween::fadeTo(*graphic, owner, 0, 1.0f);
}
}  // namespace

engine::SceneNode* EffectManager::newGoldCanvas() {
    auto layout = TemplateFinder::getTemplate(GOLD_TEMPLATE);
    if (!layout) {
        engine::log::warning("can't load: {}", GOLD_TEMPLATE);
        return nullptr;
    }
    return engine::instantiate(*layout, node());
}

void EffectManager::showGold(engine::SceneNode* o, double gold) {
    if (!o) return;
    engine::SceneNode* canvas = goldPooler.get();
    if (!canvas) canvas = newGoldCanvas();
    if (!canvas) return;
    canvas->setActive(true);
    engine::Tween::kill(canvas);
    engine::Vec3 p = o->position();
    float y = p.y + 0.3f;
    canvas->setPosition({p.x, y, 0});

    if (engine::SceneNode* icon = canvas->child(0)) {
        auto* image = icon->getComponent<engine::Image>();
        if (image) image->color = engine::Color::white();
        fadeOut(image, canvas);
    }
    if (engine::SceneNode* label = canvas->child(1)) {
        auto* text = label->getComponent<engine::Text>();
        if (text) {
            text->text = GoldLogic::getGoldStr(gold);
            text->color = engine::Color::white();
        }
        fadeOut(text, canvas);
    }
    engine::Ref<engine::SceneNode> ref(canvas);
    engine::Tween::moveY(canvas, y + 0.5f, 1.0f).onComplete([this, ref] {
        if (!ref) return;
        ref->setActive(false);
        goldPooler.add(ref.get());
    });
}

void EffectManager::showBaketsu(engine::SceneNode* o) {
    engine::SceneNode* templ = o ? o->find(LABEL_NAME) : nullptr;
    if (!templ) {
        engine::log::warning("showBaketsu: no {} under {}", LABEL_NAME, o ? o->name : "null");
        return;
    }
    engine::SceneNode* label = baketsuPooler.get();
    if (!label) {
        label = engine::cloneNode(*templ, o);
        if (!label) return;
        templ->setActive(false);
    }
    label->setActive(true);
    engine::Tween::kill(label);
    label->setParent(o, false);
    label->localPosition = templ->localPosition;
    if (templ->rect && label->rect) label->rect->anchoredPosition = templ->rect->anchoredPosition;

    auto* text = label->getComponent<engine::Text>();
    if (text) {
        engine::Color c = text->color;
        c.a = 1;
        text->color = c;
        engine::Tween::fadeTo(*text, label, 0, 1.0f);
    }
    engine::Ref<engine::SceneNode> ref(label);
    engine::Tween::localMoveY(label, label->localPosition.y + 100, 1.0f).onComplete([this, ref] {
        if (!ref) return;
        ref->setActive(false);
        baketsuPooler.add(ref.get());
    });
}

void EffectManager::playOneOf(const char* a, const char* b) {
    AudioService* audio = AudioService::Instance();
    if (!audio) return;
    audio->PlaySe(engine::Random::value() < 0.5f ? a : b, 1.0f, 1.0f);
}

void EffectManager::seTouch() {
    playOneOf("Toy01", "Toy04");
}

void EffectManager::seMerge() {
    playOneOf("Toy02", "Toy03");
}

}  // namespace Tumblepaw::BoxItemModule
