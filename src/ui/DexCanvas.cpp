/*
 * Shows one animal's card: its name, level, picture, merges, luck and earnings. show() stores the
 * master, activates the card and lets render() fill it from that master and the player's own
 * record. The card is this node's first child, and hiding it leaves the component itself active.
 * awake() has to run before the first render(), as it records the resting position that the
 * picture's bounce starts from.
 */
#include "ui/DexCanvas.hpp"

#include <fmt/format.h>
#include <cmath>

#include <algorithm>

#include "master/LevelText.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw {

DexCanvas* DexCanvas::find() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return nullptr;
    auto all = scene->findObjectsOfType<DexCanvas>(true);
    return all.empty() ? nullptr : all.front();
}

void DexCanvas::awake() {
    // Rects resolve lazily; read the picture's place as the layout gives it.
    engine::UiLayout::syncTree(*node());
    if (auto* image = animalImage.get()) defaultImagePosition = image->node()->localPosition.xy();
    // The card is found by position, here and in the other methods, so it must remain the first
    // child.
    if (engine::SceneNode* card = node()->child(0)) card->setActive(false);
}

// Also false when the card is on but a parent is hidden.
bool DexCanvas::isShowing() const {
    const engine::SceneNode* card = node()->child(0);
    return card && card->activeInHierarchy();
}

// The amount already includes the rebirth bonus, and the percentage only explains it: 100 gold at
// a bonus of 1.5 is written as 150 followed by "(150%)". A bonus of 1 or less adds no percentage.
std::string DexCanvas::earnText(const AnimalMaster& master) {
    const double g = GoldLogic::makeGold(master);
    const float b = GoldLogic::getRebirthBonus(master);
    std::string s = GoldLogic::getGoldStr(g * b);
    if (b > 1) s += fmt::format(" ({:.7g}%)", std::round(b * 100.0f));
    return s;
}

void DexCanvas::show(std::shared_ptr<const AnimalMaster> master) {
    // A null master changes nothing, so a card already open keeps its animal.
    if (!master) return;
    animalMaster = std::move(master);
    if (engine::SceneNode* card = node()->child(0)) card->setActive(true);
    render();
    ScreenFade::open(node()->child(0));
}

void DexCanvas::render() {
    if (!animalMaster) return;
    // May be null when the player has no record of this animal; the card then shows 0 merges, luck
    // level 1 and an empty bar.
    auto p = AnimalLogic::getPlayerAnimalData(animalMaster->level);
    if (auto* t = levelLabel.get()) t->text = LevelText::of(animalMaster->level);
    if (auto* t = nameLabel.get()) t->text = animalMaster->animal_name;
    if (auto* image = animalImage.get()) {
        auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + animalMaster->sprite_file_name);
        image->sprite = sprite ? sprite->path : std::string();
    }
    const int merges = p ? p->mergeCount : 0;
    if (auto* t = mergeCountLabel.get()) t->text = std::to_string(std::clamp(merges, 0, MAX_MERGE_COUNT));
    // Star values count from 0 but are shown from 1, so a star value of 2 reads as level 3.
    if (auto* t = luckLevelLabel.get())
        t->text = StringWrapper::get("Luck Lv.[p1]", "DEX_LUCK",
                                     {std::to_string((p ? AnimalLogic::getStarValue(*p) : 0) + 1)});
    if (auto* bar = luckExpContent.get()) bar->fillAmount = p ? AnimalLogic::getNextStarValueExp(*p) : 0;
    if (auto* t = earnLabel.get()) t->text = earnText(*animalMaster);

    engine::SceneNode* image = animalImage ? animalImage->node() : nullptr;
    if (!image) return;
    // Ends a bounce still running from an earlier render, which would go on moving the picture
    // after the reset below. Resetting to the recorded position also stops repeated openings from
    // shifting it.
    engine::Tween::kill(image);
    image->localPosition = {defaultImagePosition.x, defaultImagePosition.y, image->localPosition.z};
    if (ComfortLogic::isReducedMotion()) return;  // the picture stays still
    // The four yoyo passes go up, down, up and down, so the even count leaves the picture at rest
    // where it began.
    engine::Tween::localMoveY(image, defaultImagePosition.y + 50, 0.2f)
        .delay(1)
        .loops(4, engine::LoopType::Yoyo);
}

// The master is kept; only the card's visibility changes.
void DexCanvas::hide() {
    if (engine::SceneNode* card = node()->child(0)) card->setActive(false);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<DexCanvas>("DexCanvas")
                            .field("levelLabel", &DexCanvas::levelLabel)
                            .field("nameLabel", &DexCanvas::nameLabel)
                            .field("mergeCountLabel", &DexCanvas::mergeCountLabel)
                            .field("luckLevelLabel", &DexCanvas::luckLevelLabel)
                            .field("earnLabel", &DexCanvas::earnLabel)
                            .field("animalImage", &DexCanvas::animalImage)
                            .field("luckExpContent", &DexCanvas::luckExpContent)
                            .op("hide", &DexCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw
