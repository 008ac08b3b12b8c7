/*
 * Runs a basket opening from the tap to the handing over of the animal. show stores the callback
 * and draws an animal, update lifts the lid until finish reveals the result, and close resets the
 * canvas and passes the animal on. In between, a watched reward video can send the flow back to
 * draw once. The stored callback marks the whole opening, while _isShowing covers just the lid's
 * movement; _count and opening_ keep the upgrade to one per opening and to the opening that asked
 * for it.
 */
#include "ui/BascketOpenCanvas.hpp"

#include <algorithm>
#include <string>

#include "core/DatabaseManager.hpp"
#include "master/LevelText.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TapWrapper.hpp"
#include "presentation/TemplateFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/RateLogic.hpp"
#include "services/ADService.hpp"
#include "ui/DialogManager.hpp"

namespace Tumblepaw::UIModule {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BascketOpenCanvas>("BascketOpenCanvas")
                            .op("close", &BascketOpenCanvas::close)
                            .op("onClickButton", &BascketOpenCanvas::onClickButton)
                            .done();

// Gives an empty path when the sprite isn't found, which clears the image instead of leaving the
// previous animal in it.
std::string animalSprite(const AnimalMaster& m) {
    auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + m.sprite_file_name);
    return sprite ? sprite->path : std::string();
}
}  // namespace

BascketOpenCanvas* BascketOpenCanvas::find() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return nullptr;
    // Reusing the live canvas matters: the guard against two openings at once lives in its
    // members, and a second instance would not share it.
    if (auto* live = scene->findObjectOfType<BascketOpenCanvas>()) return live;
    auto tpl = TemplateFinder::getTemplate(TEMPLATE);
    std::string err;
    engine::SceneNode* made = tpl ? engine::instantiate(*tpl, nullptr, &err) : nullptr;
    if (!made) {
        // err is still empty when the template itself is missing, so the log names the template in
        // that case.
        engine::log::error("no basket-open canvas: {}", tpl ? err : std::string(TEMPLATE));
        return nullptr;
    }
    return made->getComponent<BascketOpenCanvas>();
}

void BascketOpenCanvas::awake() {
    // The first child must be the wrapper that holds all the visuals. Only that child is switched
    // off and on; the canvas node keeps its own state.
    wrapper = node()->child(0);
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
}

bool BascketOpenCanvas::show(Callback cb) {
    // A second basket tapped while this one opens would take over its callback (leaving the
    // first basket stuck) and its draw (a free upgrade).
    if (isOpening()) return false;
    // Tested before the callback is stored. Otherwise isOpening would answer true with nothing on
    // screen to close, and later baskets would be refused.
    if (!wrapper) {
        engine::log::error("basket-open canvas has no wrapper");
        return false;
    }
    // From here isOpening is true until close, which is why cb has to hold a callable function.
    callback = std::move(cb);
    draw();
    return true;
}

void BascketOpenCanvas::draw() {
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    w->setActive(true);

    const auto list = AnimalLogic::getGiftAnimalMasterList();
    std::shared_ptr<const AnimalMaster> drawn;
    // close clears animalMaster, so an animal still set here means an upgrade, and the draw is
    // made relative to it.
    if (animalMaster)
        drawn = RateLogic::selectAnimalMaster(list, *animalMaster);
    else if (!list.empty())
        drawn = RateLogic::selectAnimalMaster(list);
    else
        // Before the shop opens (the tutorial's basket) there is nothing to draw from; the
        // animal a plain drop would bring stands in.
        drawn = AnimalLogic::makeAnimal();
    // An upgrade with nothing above keeps the first draw.
    if (drawn) animalMaster = drawn;

    if (engine::SceneNode* result = w->find("ResultFrame")) result->setActive(false);
    _isShowing = true;
    // Starting below zero keeps the lid shut for the first tenth of a second, because placeLid
    // clamps the height at 0.
    _time = -0.1f;
    if (engine::SceneNode* eggs = w->find("Eggs")) eggs->setActive(true);
    if (engine::SceneNode* lid = w->find("Eggs/EggTop")) lid->setActive(true);
    // Puts the lid back down and opaque at once, since the previous draw left it raised and
    // transparent.
    placeLid();
    if (engine::SceneNode* inside = w->find("Eggs/Animal"))
        if (auto* img = inside->getComponent<engine::Image>(); img && animalMaster)
            img->sprite = animalSprite(*animalMaster);
    // 1 after the first draw and 2 after an upgrade; above 1 no further upgrade is offered.
    _count += 1;
}

// Derives height and opacity from _time alone, so it can be called again at will. At 0.25 s the
// lid is 400 * 0.25 = 100 units up and half transparent; at 0.5 s it reaches 200 and is invisible.
void BascketOpenCanvas::placeLid() {
    engine::SceneNode* w = wrapper.get();
    engine::SceneNode* lid = w ? w->find("Eggs/EggTop") : nullptr;
    if (!lid) return;
    const float y = std::clamp(_time * LID_SPEED, 0.0f, LID_HEIGHT);
    // A node with a rect is placed by its anchor; a plain one moves by local position and keeps
    // its depth.
    if (lid->rect)
        lid->rect->anchoredPosition = {0, y};
    else
        lid->localPosition = {0, y, lid->localPosition.z};
    if (auto* img = lid->getComponent<engine::Image>())
        img->color = {1, 1, 1, std::clamp(1 - 2 * _time, 0.0f, 1.0f)};
}

void BascketOpenCanvas::update() {
    if (!_isShowing) return;
    _time += engine::Time::deltaTime();
    placeLid();
    if (TapWrapper::getMouseButtonDown()) {
        if (_time < 0.5f) {
            // The first tap completes the lid at once; the next one shows the result.
            _time = 0.5f;
            placeLid();
        } else {
            finish();
        }
        return;
    }
    // Without a tap the result appears once _time passes 1, about 1.1 s after the draw, so the
    // animal is seen without its lid for half a second.
    if (_time > 1.0f) finish();
}

void BascketOpenCanvas::finish() {
    // Cleared before the early returns, so update stops even when the wrapper or result frame is
    // missing.
    _isShowing = false;
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    if (engine::SceneNode* eggs = w->find("Eggs")) eggs->setActive(false);
    engine::SceneNode* result = w->find("ResultFrame");
    if (!result) return;
    if (animalMaster) {
        if (engine::SceneNode* n = result->find("AnimalWrapper/AnimalImage"))
            if (auto* img = n->getComponent<engine::Image>()) img->sprite = animalSprite(*animalMaster);
        if (engine::SceneNode* n = result->find("AnimalWrapper/NameLabel"))
            if (auto* t = n->getComponent<engine::Text>()) t->text = LevelText::of(animalMaster->level);
    }
    // The button works only for a first draw with something better left in the gift list. It is
    // set on every reveal, so the state from an earlier basket doesn't linger.
    if (engine::SceneNode* n = result->find("ButtonWrapper/UpgradeButton"))
        if (auto* b = n->getComponent<engine::Button>())
            b->interactable = animalMaster &&
                              RateLogic::canUpgrade(AnimalLogic::getGiftAnimalMasterList(), *animalMaster) &&
                              _count <= 1;
    result->setActive(true);
}

void BascketOpenCanvas::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "CloseButton")
        close();
    else if (btn->name == "UpgradeButton")
        upgrade();
}

void BascketOpenCanvas::upgrade() {
    // Refuses while a video is pending, while the lid is still moving, and after the one upgrade
    // has been drawn.
    if (upgrading_ || _isShowing || _count > 1) return;
    upgrading_ = true;
    // The answer may come after the canvas is destroyed; the Ref then yields null and the callback
    // leaves without touching it.
    engine::Ref<BascketOpenCanvas> self(this);
    // Remembers which opening asked. If it is 3 here and close raises opening_ to 4, the late
    // answer no longer matches and draws nothing.
    const int opening = opening_;
    QuillonAD::ADService::Instance()->showReward([self, opening](QuillonAD::ADService::RewardRes res) {
        BascketOpenCanvas* canvas = self.get();
        if (!canvas) return;
        // Released for each kind of answer, so a failed or cancelled video doesn't block the next
        // try.
        canvas->upgrading_ = false;
        using Res = QuillonAD::ADService::RewardRes;
        if (res == Res::OK) {
            auto* db = DatabaseManager::i();
            // Counted before the check below, so a video watched to the end counts even if the
            // basket was closed meanwhile.
            if (db && db->userConfigData) db->userConfigData->rewardCount += 1;
            // Closed while the answer was on its way: the basket has its animal already.
            if (canvas->opening_ != opening || !canvas->callback) return;
            // animalMaster is still set, so this draw is an upgrade, and it plays the lid again.
            canvas->draw();
        } else if (res == Res::LOAD) {
            DialogManager::showDialogRewardError();
        }
    });
}

void BascketOpenCanvas::close() {
    // Cleared before the callback, which may start the next opening on this canvas.
    Callback cb = std::move(callback);
    callback = nullptr;
    // Moved out and cleared so that the next basket starts with a fresh draw and not an upgrade of
    // this animal.
    auto chosen = std::move(animalMaster);
    animalMaster = nullptr;
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
    _count = 0;
    _isShowing = false;
    // Makes a video answer still on its way belong to a past opening.
    ++opening_;
    if (cb) cb(chosen);
}

}  // namespace Tumblepaw::UIModule
