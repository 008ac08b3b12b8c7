/*
 * Draws one shop row from its animalMaster and answers its taps. render() paints the picture,
 * title and price, while buttonRender() decides which buttons stand and whether the player can
 * pay. Both read the price through getShopGold(), so they run again after a purchase. Buying goes
 * through UIAnimalShopCanvas::buy(), and the row's balloon reports the result. Preview rows are
 * set up by initForNext() or initForUpdate(), whose isNextNode flag turns off the buttons' refresh
 * and the click handlers.
 */
#include "ui/UIAnimalShopNode.hpp"

#include "master/LevelText.hpp"
#include "minigame/MiniGameManager.hpp"

#include <fmt/format.h>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/ADService.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UIAnimalShopCanvas.hpp"

namespace Tumblepaw::UIModule {

namespace {

// Without a database or player record the gold counts as 0, so a row with a positive price cannot
// be bought.
double playerGold() {
    auto* db = DatabaseManager::i();
    return db && db->playerData ? db->playerData->gold : 0.0;
}

// A missing map counts as full, so no video is offered for a bag that has no board to land on.
bool boardFull() {
    MapManager* map = MapManager::i();
    return !map || map->isFull();
}

// Takes a null node or one without a Text, so callers can pass the result of find() straight in.
void setLabel(engine::SceneNode* n, const std::string& text) {
    if (!n) return;
    if (auto* t = n->getComponent<engine::Text>()) t->text = text;
}

}  // namespace

void UIAnimalShopNode::awake() {
    // Rects resolve lazily; read the picture's place as the layout gives it.
    engine::UiLayout::syncTree(*node());
    if (auto* i = icon.get()) {
        // balloon() puts the picture back here and hops from this height, so it must be read
        // before the first hop moves it.
        iconPositionDefault = i->node()->localPosition.xy();
        if (auto* b = i->node()->getComponent<engine::Button>())
            b->onClick.addListener([this] { onClickAnimalIcon(); });
    }
    if (auto* b = actionButton.get()) b->onClick.addListener([this] { onClickActionButton(); });
    if (auto* b = movieButton.get()) b->onClick.addListener([this] { onClickMovieButton(); });
}

// Both flags are set before render(), which branches on them. Clearing isWaitForUpdate matters for
// a row that was the placeholder before: it would keep the "wait" tag.
void UIAnimalShopNode::initForNext(std::shared_ptr<const AnimalMaster> master) {
    animalMaster = std::move(master);
    isNextNode = true;
    isWaitForUpdate = false;
    render();
}

// Builds a master that is in no list, one level past the last entry: a list ending at level 30
// gives 31, an empty one gives 1. It borrows the first animal's sprite so there is a picture to
// draw.
void UIAnimalShopNode::initForUpdate() {
    const auto& list = MasterManager::animalMasterList;
    auto placeholder = std::make_shared<AnimalMaster>();
    placeholder->level = list.empty() ? 1 : list.back()->level + 1;
    placeholder->animal_name = "???";
    placeholder->shop_gold = 0;
    if (!list.empty()) placeholder->sprite_file_name = list.front()->sprite_file_name;
    animalMaster = placeholder;
    isNextNode = true;
    isWaitForUpdate = true;
    render();
}

// Pads the badge to two digits: level 7 reads "07", level 12 reads "12". render() leaves this
// badge alone, so a row given another master needs this call too.
void UIAnimalShopNode::initRender() {
    if (!animalMaster) return;
    if (auto* number = levelNumber.get()) number->text = fmt::format("{:02d}", animalMaster->level);
}

void UIAnimalShopNode::render() {
    if (!animalMaster) return;
    const int level = animalMaster->level;
    // The placeholder past the data has no progress record of its own.
    if (!isWaitForUpdate) AnimalLogic::getPlayerAnimalData(level);
    if (auto* i = icon.get()) {
        auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + animalMaster->sprite_file_name);
        // A sprite that is not found clears the path, so a reused row does not keep the previous
        // level's picture.
        i->sprite = sprite ? sprite->path : std::string();
    }
    if (auto* t = titleLabel.get()) t->text = LevelText::of(level);
    if (isNextNode) {
        // The title already names the level; the tag speaks only when there is more to say.
        if (engine::SceneNode* tag = node()->find("LevelLabel")) {
            tag->setActive(isWaitForUpdate);
            setLabel(tag, isWaitForUpdate ? StringWrapper::get(WAIT_FOR_UPDATE, "SHOP_WAIT_FOR_UPDATE") : "");
        }
        // A preview row has no price to show, so the price and lock nodes stay as the layout set
        // them.
        return;
    }
    const bool sale = AnimalLogic::canSetShop(level);
    // The price stands on the button that spends it; a row not for sale keeps its "?????" where
    // the button's price would be read, beside the coin.
    setLabel(node()->find(BUTTON_PRICE), sale ? GoldLogic::getGoldStr(getShopGold()) : "");
    setLabel(node()->find("PriceLabel"), sale ? "" : UNKNOWN_PRICE);
    for (const char* unknown : {"PriceLabel", "Coin"})
        if (engine::SceneNode* n = node()->find(unknown)) n->setActive(!sale);
    // A row not for sale says when it will be.
    if (engine::SceneNode* caption = node()->find("LockCaption")) {
        caption->setActive(!sale);
        // The last levels are never sold: only merges reach them.
        if (!sale)
            setLabel(caption, MasterLogic::getAnimalMaster(AnimalLogic::unlockLevel(level))
                                  ? StringMasterManager::get("SHOP_UNLOCKS_AT",
                                                             std::to_string(AnimalLogic::unlockLevel(level)))
                                  : StringMasterManager::get("SHOP_MERGE_ONLY"));
    }
}

// Hides what the level does not offer and greys out what the player cannot afford: at a price of
// 500, 499 gold leaves the buy button visible but dead, and 500 enables it.
void UIAnimalShopNode::buttonRender() {
    if (isNextNode || !animalMaster) return;
    const int level = animalMaster->level;
    const bool sale = AnimalLogic::canSetShop(level);
    if (auto* b = actionButton.get()) {
        b->node()->setActive(sale);
        b->interactable = playerGold() >= getShopGold();
    }
    if (auto* b = movieButton.get()) b->node()->setActive(sale && AnimalLogic::canGetByMovie(level));
}

// Works the price out anew from the master's base price and the player's shopCount, with a missing
// record counting as 0. Nothing is cached, so a price read before a purchase may be out of date
// after it.
double UIAnimalShopNode::getShopGold() const {
    if (!animalMaster) return 0;
    auto progress = AnimalLogic::getPlayerAnimalData(animalMaster->level);
    return GoldLogic::makeShopGold(animalMaster->shop_gold, progress ? progress->shopCount : 0);
}

void UIAnimalShopNode::thanks(engine::SceneNode*) {
    balloon(StringWrapper::get(THANKS_TEXT, "SHOP_THANKS"), true);
}

void UIAnimalShopNode::full(engine::SceneNode*) {
    balloon(StringWrapper::get(FULL_TEXT, "SHOP_FULL"), false);
}

// Shows the text on the row for a second and puts the picture back at rest, hopping if asked. A
// new balloon replaces one still showing.
void UIAnimalShopNode::balloon(const std::string& text, bool hop) {
    if (engine::SceneNode* f = node()->find("Fukidashi")) {
        f->setActive(true);
        if (engine::SceneNode* label = f->child(0)) setLabel(label, text);
        if (auto* image = f->getComponent<engine::Image>()) {
            // An earlier balloon's tween would otherwise run on and hide this one too soon.
            engine::Tween::kill(f);
            engine::Ref<engine::SceneNode> ref(f);
            engine::Tween::fadeTo(*image, f, 1, 1).onComplete([ref] {
                if (engine::SceneNode* n = ref.get()) n->setActive(false);
            });
        }
    }
    engine::SceneNode* i = icon ? icon->node() : nullptr;
    if (!i) return;
    engine::Tween::kill(i);
    // A tap in mid-hop would otherwise start the next hop from a raised position. Four yoyo loops
    // of 0.2 s make two hops in 0.8 s and end back at rest.
    i->localPosition = {iconPositionDefault.x, iconPositionDefault.y, i->localPosition.z};
    if (hop) engine::Tween::localMoveY(i, iconPositionDefault.y + 20, 0.2f).loops(4, engine::LoopType::Yoyo);
}

UIAnimalShopCanvas* UIAnimalShopNode::canvas() const {
    return UIAnimalShopCanvas::find();
}

void UIAnimalShopNode::onClickActionButton() {
    if (!animalMaster || isNextNode) return;
    // Gold is checked again here because the button's state dates from the last buttonRender(),
    // and the balance may have changed since.
    if (playerGold() < getShopGold()) return;
    UIAnimalShopCanvas* shop = canvas();
    if (!shop || !shop->buy(animalMaster, false)) {
        full(nullptr);
        return;
    }
    thanks(nullptr);
    render();
    buttonRender();
}

// The board and the level's video offer are checked before the video starts, so the player does
// not watch one for a bag that cannot be given at that moment.
void UIAnimalShopNode::onClickMovieButton() {
    if (!animalMaster || isNextNode) return;
    if (boardFull()) {
        full(nullptr);
        return;
    }
    if (!AnimalLogic::canGetByMovie(animalMaster->level)) return;
    // The answer comes later, when the row may be gone, so the callback holds a weak handle and
    // checks it first.
    engine::Ref<UIAnimalShopNode> self(this);
    QuillonAD::ADService::Instance()->showReward([self](QuillonAD::ADService::RewardRes res) {
        using Res = QuillonAD::ADService::RewardRes;
        UIAnimalShopNode* row = self.get();
        if (!row || !row->animalMaster) return;
        if (res == Res::LOAD) {
            DialogManager::showDialogRewardError();
            return;
        }
        if (res != Res::OK) return;
        auto* db = DatabaseManager::i();
        // The count and the date are written before the bag is placed, so they stand whichever
        // branch below runs.
        if (db && db->userConfigData) db->userConfigData->rewardCount += 1;
        if (auto progress = AnimalLogic::getPlayerAnimalData(row->animalMaster->level))
            progress->lastShopRewardDate = Quillon::DateUtil::getNow();
        // The shop is looked up when the answer arrives, not when the video starts, as it may have
        // changed meanwhile.
        UIAnimalShopCanvas* shop = row->canvas();
        if (shop && shop->buy(row->animalMaster, true)) {
            row->thanks(nullptr);
        } else if (MiniGameManager* host = MiniGameManager::i()) {
            // The video was watched: drops that landed meanwhile must not take the bag away.
            host->giveShopBag(row->animalMaster);
            DialogManager::showDialog(
                StringWrapper::get("Board is full", "MINIGAME_NOTE_FULL"),
                StringWrapper::get("The island is full: your bag lands on the first tile "
                                   "that frees up.",
                                   "ROULETTE_BAG_WAITS"));
        } else {
            engine::log::error("a watched shop video's level {} bag has nowhere to go",
                               row->animalMaster->level);
        }
        row->render();
        row->buttonRender();
    });
}

void UIAnimalShopNode::onClickAnimalIcon() {
    if (isNextNode || !animalMaster) return;
    if (DexCanvas* dex = DexCanvas::find())
        dex->show(animalMaster);
    else
        engine::log::warning("no dex card to show");
}

namespace {
// Runs during static initialisation. The strings are the names by which fields and operations are
// looked up, so they must stay in step with the layouts even if a member is renamed.
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIAnimalShopNode>("UIAnimalShopNode")
                            .field("icon", &UIAnimalShopNode::icon)
                            .field("titleLabel", &UIAnimalShopNode::titleLabel)
                            .field("levelNumber", &UIAnimalShopNode::levelNumber)
                            .field("actionButton", &UIAnimalShopNode::actionButton)
                            .field("movieButton", &UIAnimalShopNode::movieButton)
                            .field("isNextNode", &UIAnimalShopNode::isNextNode)
                            .op("onClickActionButton", &UIAnimalShopNode::onClickActionButton)
                            .op("onClickMovieButton", &UIAnimalShopNode::onClickMovieButton)
                            .op("onClickAnimalIcon", &UIAnimalShopNode::onClickAnimalIcon)
                            .op("thanks", &UIAnimalShopNode::thanks)
                            .op("full", &UIAnimalShopNode::full)
                            .done();
}

}  // namespace Tumblepaw::UIModule
