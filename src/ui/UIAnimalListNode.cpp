/*
 * Fills one row of the animal list from live data. UIAnimalListCanvas hands the row its master
 * once through init() and then calls render() on every refresh; the row keeps no copy of the board
 * or the player's progress but reads both anew each time. Tapping the icon opens the dex on the
 * same master.
 */
#include "ui/UIAnimalListNode.hpp"

#include <memory>
#include <string>

#include "core/AnimalData.hpp"
#include "core/DatabaseManager.hpp"
#include "master/LevelText.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "ui/DexCanvas.hpp"

namespace Tumblepaw::UIModule {

bool UIAnimalListNode::onBoard(int level) {
    auto* db = DatabaseManager::i();
    if (!db) return false;
    // The list can hold items of other kinds; the cast yields null for those and they are passed
    // over. One match is enough, however many stand on the board.
    for (const auto& item : db->boxItemDataList)
        if (auto* a = dynamic_cast<const AnimalData*>(item.get()); a && a->level == level) return true;
    return false;
}

void UIAnimalListNode::awake() {
    // The icon opens the level's dex card, like the shop rows do.
    if (auto* i = icon.get())
        if (auto* b = i->node()->getComponent<engine::Button>())
            b->onClick.addListener([this] { onClickIcon(); });
}

void UIAnimalListNode::onClickIcon() {
    if (DexCanvas* dex = DexCanvas::find(); dex && animalMaster) dex->show(animalMaster);
}

void UIAnimalListNode::render() {
    // A row not yet given its master is left as the layout made it.
    if (!animalMaster) return;
    const int level = animalMaster->level;
    if (auto* t = levelLabel.get()) t->text = LevelText::of(level);
    if (auto* i = icon.get()) {
        auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + animalMaster->sprite_file_name);
        // With no sprite found the path is cleared, so an earlier picture does not stay.
        i->sprite = sprite ? sprite->path : std::string();
        i->color = {1, 1, 1, onBoard(level) ? 1.0f : DIM_ALPHA};
    }
    // A dog on the island is also ticked, not only brighter.
    if (engine::SceneNode* mark = node()->find("OnBoard")) mark->setActive(onBoard(level));
    if (engine::SceneNode* s = stars.get()) {
        auto p = AnimalLogic::getPlayerAnimalData(level);
        // Without progress for the level no star is lit. A value of 2 switches on children 0 and 1
        // and switches off the rest.
        const size_t lit = p ? size_t(AnimalLogic::getStarValue(*p)) : 0;
        for (size_t k = 0; k < s->childCount(); ++k) s->child(k)->setActive(k < lit);
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIAnimalListNode>("UIAnimalListNode")
                            .field("levelLabel", &UIAnimalListNode::levelLabel)
                            .field("icon", &UIAnimalListNode::icon)
                            .field("stars", &UIAnimalListNode::stars)
                            .done();
}

}  // namespace Tumblepaw::UIModule
