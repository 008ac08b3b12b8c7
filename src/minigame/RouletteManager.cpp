/*
 * Runs one spin from a strip of cells to a prize handed to the caller. showGame fills the strip
 * from the shop's list and resets the state; from then on update moves the cells each frame,
 * faster until Stop is pressed and slower after that, until a cell rests at the pointer. That cell
 * is copied into hit, which the result screen shows, an upgrade may change and close passes to the
 * callback. The hooks resultNote and onPrizeShown belong to one caller and are dropped with its
 * callback, so they must be set again for the next spin.
 */
#include "minigame/RouletteManager.hpp"

#include <utility>

#include "master/LevelText.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/RateLogic.hpp"
#include "services/ADService.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::MiniGame {

namespace {
// Registers the class at program start, by the names a layout uses for it. Values given to speed
// and r this way last until the next spin, because initGame sets both afresh.
const bool registered = engine::ComponentRegistry::instance()
                            .add<RouletteManager>("RouletteManager")
                            .field("speed", &RouletteManager::speed)
                            .field("r", &RouletteManager::r)
                            .op("onClickButton", &RouletteManager::onClickButton)
                            .op("close", &RouletteManager::close)
                            .done();

std::string animalSprite(const AnimalMaster& m) {
    auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + m.sprite_file_name);
    return sprite ? sprite->path : std::string();
}

// A missing node, or one without a Button, is passed over, so callers can hand in the result of
// part() or find() unchecked.
void setInteractable(engine::SceneNode* n, bool on) {
    if (auto* b = n ? n->getComponent<engine::Button>() : nullptr) b->interactable = on;
}

void setActive(engine::SceneNode* n, bool on) {
    if (n) n->setActive(on);
}
}  // namespace

engine::SceneNode* RouletteManager::part(const char* path) const {
    return node()->find(path);
}

void RouletteManager::awake() {
    stage = part("Canvas/Stage");
    if (!stage) engine::log::error("roulette: no Canvas/Stage");
    // Used here just to hide both canvases; no callback is set yet, so nobody is told of a result.
    close();
}

bool RouletteManager::canPlay() const {
    return !AnimalLogic::getShopAnimalMasterList().empty();
}

// With nothing on sale the callback is dropped without being called, so a caller that waits for it
// should ask canPlay first.
void RouletteManager::showGame(Callback cb) {
    if (!canPlay()) {
        engine::log::warning("roulette: the shop sells nothing yet");
        return;
    }
    initGame();
    callback = std::move(cb);
}

void RouletteManager::initGame() {
    const auto list = AnimalLogic::getShopAnimalMasterList();
    if (list.empty() || !stage) {
        engine::log::warning("roulette: nothing to spin");
        return;
    }
    createItems(list);
    hasFinished = false;
    stop = false;
    // Forget the last spin's dog, or closing this one before it lands would pay that dog again.
    hit.reset();
    // The speed grows by multiplying, so it has to start above zero. At 60 frames a second each
    // frame multiplies it by about 1.083, which takes 58 frames, roughly a second, from 0.1 to
    // SPEED_MAX.
    speed = 0.1f;
    // The braking factor is drawn anew for each spin, so the same press does not give the same
    // stopping distance. From full speed down to below 1 takes about 23 frames at 0.9 and about 46
    // at 0.95.
    r = engine::Random::range(0.9f, 0.95f);
    setActive(part("Canvas"), true);
    // The result canvas is switched on already, with its wrapper hidden: showAnimalResult then has
    // just the wrapper to show, and takes a hidden wrapper as the sign of a first result.
    setActive(part("ResultCanvas"), true);
    setActive(part("ResultCanvas/Wrapper"), false);
    // Stop stays locked until update has brought the strip to full speed.
    setInteractable(part("Canvas/StopButton"), false);
}

void RouletteManager::createItems(const std::vector<std::shared_ptr<const AnimalMaster>>& list) {
    engine::SceneNode* s = stage.get();
    engine::SceneNode* cellTemplate = s ? s->child(0) : nullptr;
    if (!cellTemplate) {
        engine::log::error("roulette: the stage has no cell template");
        return;
    }
    // The template stays in the stage as its first child, to be cloned again next spin, and is
    // hidden so that it doesn't show as an extra cell.
    cellTemplate->setActive(false);
    for (Item& item : itemList)
        if (engine::SceneNode* n = item.sceneNode.get()) n->destroy();
    itemList.clear();

    const engine::Vec3 origin = cellTemplate->localPosition;
    for (int i = 0; i < CELL_COUNT; ++i) {
        std::string err;
        engine::SceneNode* cell = engine::cloneNode(*cellTemplate, s, &err);
        if (!cell) {
            engine::log::error("roulette: can't make a cell: {}", err);
            continue;
        }
        cell->setActive(true);
        const float offset = CELL_SPACING * static_cast<float>(i);
        // With a template at x 0, cell 0 starts at -1000, cell 5 at 0 under the pointer and cell
        // 19 at 2800.
        cell->localPosition = {origin.x + offset + LEFT_END, origin.y, origin.z};
        // The first cell is the best dog on sale, so the top prize is always on the strip.
        auto animal =
            i == 0 ? list.back() : list[static_cast<size_t>(engine::Random::range(0, int(list.size())))];
        if (auto* img = cell->getComponent<engine::Image>()) img->sprite = animalSprite(*animal);
        itemList.push_back(Item{"animal", engine::Ref<engine::SceneNode>(cell), animal});
    }
}

void RouletteManager::update() {
    if (hasFinished) {
        // An idle roulette (no caller asking for a note) does nothing at all.
        if (resultNote) renderNote();
        return;
    }
    const float dt = engine::Time::deltaTime();

    if (stop) {
        speed *= r;
    } else if (speed < SPEED_MAX) {
        speed *= 1 + 5 * dt;
        if (speed >= SPEED_MAX) setInteractable(part("Canvas/StopButton"), true);
    }

    // Below factor 1 the strip is slow enough to rest, so look for a cell inside the landing
    // window around x 0.
    if (stop && speed < 1) {
        const Item* landed = nullptr;
        for (const Item& item : itemList) {
            engine::SceneNode* n = item.sceneNode.get();
            if (n && n->localPosition.x > -LANDING && n->localPosition.x < LANDING) {
                landed = &item;
                break;
            }
        }
        if (landed) {
            speed = 0;
            // A copy, not a pointer into itemList: an upgrade changes the won dog here and leaves
            // the strip's cell as it was.
            hit = *landed;
            finish();
        } else {
            // Without this the braking would go on and the strip could die between two cells. At
            // factor 1 a 60 fps frame moves 3.3 units, less than the window's width of 10, and the
            // next cell is at most 200 units, about a second, away.
            speed = 1;  // creep on until a cell reaches the pointer
        }
    }

    // Twenty cells give a wrap of 4000. A cell at -1003 goes to 2997, not to a fixed right end, so
    // the overshoot is kept and the spacing stays even.
    const float wrap = CELL_SPACING * static_cast<float>(itemList.size());
    for (Item& item : itemList) {
        engine::SceneNode* n = item.sceneNode.get();
        if (!n) continue;
        n->localPosition.x -= CELL_SPACING * speed * dt;
        if (n->localPosition.x < LEFT_END) n->localPosition.x += wrap;
    }
}

void RouletteManager::finish() {
    hasFinished = true;
    if (hit && hit->type == "animal") showAnimalResult();
}

void RouletteManager::showAnimalResult() {
    engine::SceneNode* wrapper = part("ResultCanvas/Wrapper");
    if (!wrapper || !hit || !hit->animalMaster) return;
    // Read before the wrapper is switched on, since it decides at the end whether the whole panel
    // or just the dog pops in.
    const bool wasShown = wrapper->activeSelf();
    wrapper->setActive(true);
    engine::SceneNode* frame = wrapper->find("ResultFrame");
    if (!frame) {
        engine::log::error("roulette: the result has no ResultFrame");
        return;
    }
    const AnimalMaster& won = *hit->animalMaster;
    if (engine::SceneNode* n = frame->find("AnimalWrapper/AnimalImage"))
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = animalSprite(won);
    if (engine::SceneNode* n = frame->find("AnimalWrapper/NameLabel"))
        if (auto* t = n->getComponent<engine::Text>()) t->text = LevelText::of(won.level);
    setInteractable(frame->find("ButtonWrapper/UpgradeButton"),
                    RateLogic::canUpgrade(AnimalLogic::getShopAnimalMasterList(), won));
    frame->setActive(true);
    // The hook runs before the note is drawn, so a note that depends on what the hook did is
    // already right in this frame.
    if (onPrizeShown) onPrizeShown(hit->animalMaster);
    renderNote();
    // The panel pops in once; an upgrade pops only the dog.
    ScreenFade::popIn(wasShown ? frame->find("AnimalWrapper") : frame);
}

// Runs every frame while a note is wanted, so the text is assigned just when it differs. Without a
// hook or a won dog the label is hidden, which removes the line of an earlier caller.
void RouletteManager::renderNote() {
    engine::SceneNode* label = part("ResultCanvas/Wrapper/ResultFrame/NoteLabel");
    if (!label) return;
    if (!resultNote || !hit) {
        if (label->activeSelf()) label->setActive(false);
        return;
    }
    const std::string text = resultNote();
    if (auto* t = label->getComponent<engine::Text>(); t && t->text != text) t->text = text;
    label->setActive(!text.empty());
}

// Buttons are told apart by node name, so renaming one in the layout cuts it off from its action
// here.
void RouletteManager::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "StopButton") {
        if (hasFinished || stop) return;
        stop = true;
        setInteractable(btn, false);
    } else if (btn->name == "CloseButton") {
        close();
    } else if (btn->name == "UpgradeButton") {
        upgrade();
    }
}

void RouletteManager::upgrade() {
    // The reward may arrive after this object is gone, so the lambda holds a Ref and checks it,
    // and the won dog, again when it runs.
    engine::Ref<RouletteManager> self(this);
    QuillonAD::ADService::Instance()->showRewardAndGrant([self] {
        RouletteManager* roulette = self.get();
        if (!roulette || !roulette->hit || !roulette->hit->animalMaster) return;
        const auto list = AnimalLogic::getShopAnimalMasterList();
        // Nothing above keeps the dog already won.
        if (auto better = RateLogic::selectAnimalMaster(list, *roulette->hit->animalMaster))
            roulette->hit->animalMaster = better;
        roulette->showAnimalResult();
    });
}

void RouletteManager::close() {
    setActive(part("Canvas"), false);
    setActive(part("ResultCanvas"), false);
    // Cleared first: the caller may start the next spin from inside its callback.
    Callback cb = std::move(callback);
    // A moved-from std::function has no guaranteed content, so it is emptied by hand; isRunning
    // and a second close both rely on that.
    callback = nullptr;
    resultNote = nullptr;
    onPrizeShown = nullptr;
    // The dog is null when the roulette is closed before any cell has landed.
    if (cb) cb(Result{hit ? hit->animalMaster : nullptr});
}

}  // namespace Tumblepaw::MiniGame
