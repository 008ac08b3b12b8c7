/*
 * Fills and shows the screen for a newly reached animal level, then decides on closing what to ask
 * the player next. init has to supply the animal before show, because the texts, the analytics and
 * the follow-up questions all depend on it. Closing leads to one question at most: a restart at
 * the end of the animal table, or a store review at one fixed level. The node's active flag is the
 * only record of whether the screen is open.
 */
#include "ui/AnimalLevelupCanvas.hpp"

#include <string>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/LevelText.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/SpriteFinder.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/TutorialLogic.hpp"
#include "services/AnalyticsWrapper.hpp"
#include "services/ReviewManager.hpp"
#include "services/ScreenShot.hpp"
#include "services/ShareWrapper.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/DialogManager.hpp"
#include "ui/RestartOffer.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::UIModule {

// Hidden from the start; show turns the node on again, and hide reads the same flag to ignore
// repeated presses.
void AnimalLevelupCanvas::awake() {
    node()->setActive(false);
}

void AnimalLevelupCanvas::show() {
    node()->setActive(true);
    ScreenFade::open(node());
    // render and sendAnalytics use animalMaster without a check of their own, so this guard covers
    // both.
    if (!animalMaster) return;
    // A new friend is felt as well as seen (the merge itself gave a medium pulse).
    VibrationWrapper::success();
    render();
    sendAnalytics();
}

void AnimalLevelupCanvas::render() {
    if (auto* t = nameLabel.get()) t->text = animalMaster->animal_name;
    if (auto* t = levelLabel.get()) t->text = LevelText::of(animalMaster->level);
    if (auto* img = image.get()) {
        auto sprite = SpriteFinder::getSprite("Sprites/Animals/" + animalMaster->sprite_file_name);
        // A missing sprite clears the path, so the picture of an earlier animal can't stay beside
        // the new name.
        img->sprite = sprite ? sprite->path : std::string();
    }
    if (auto* t = newsLabel.get()) {
        std::string lines;
        for (const std::string& line : news(animalMaster->level)) lines += (lines.empty() ? "" : "\n") + line;
        t->text = lines;
        // A level that opened nothing hides the whole label node.
        t->node()->setActive(!lines.empty());
    }
}

// Builds the lines in a fixed order: shop rows, gift baskets, house, tiles. It keeps no state, so
// it can be called for a level without a canvas.
std::vector<std::string> AnimalLevelupCanvas::news(int level) {
    std::vector<std::string> lines;
    // The lowest level the shop sells: its row going on sale is also what lets gift baskets drop.
    int lowest = 0;
    // Zero means no row found yet, and level 1 is left out. Rows of levels 1, 2 and 3 give a
    // lowest of 2; the order of the table doesn't matter.
    for (const auto& row : MasterManager::animalMasterList)
        if (row && row->level > 1 && (lowest == 0 || row->level < lowest)) lowest = row->level;
    bool firstRow = false;
    for (const auto& row : MasterManager::animalMasterList) {
        // unlockLevel turns a row's own level into the level that puts it on sale, so one level
        // can announce several rows, or none.
        if (!row || row->level <= 1 || AnimalLogic::unlockLevel(row->level) != level) continue;
        lines.push_back(
            StringWrapper::get("New in the shop: [p1]", "LEVELUP_NEW_SHOP", {LevelText::of(row->level)}));
        // Stays true once set, so later rows can't undo it and the basket line is added once,
        // after the shop rows.
        firstRow = firstRow || row->level == lowest;
    }
    if (firstRow)
        lines.push_back(StringWrapper::get("Gift baskets now drop on the island!", "LEVELUP_NEW_GIFTS"));
    MapManager* map = MapManager::i();
    const MapManager::LevelupOpening* found = map ? map->levelupOpening(level) : nullptr;
    // Without a map, or with nothing recorded for this level, the shop lines stand alone.
    if (!found) return lines;
    const MapManager::LevelupOpening& opened = *found;
    if (opened.houses > 0)
        lines.push_back(StringWrapper::get("A house was built on the island!", "LEVELUP_NEW_HOUSE"));
    // One tile has a text of its own; from two on, the number is filled in. Zero adds no line.
    if (opened.tiles == 1)
        lines.push_back(StringWrapper::get("A new tile opened on the island!", "LEVELUP_NEW_TILE"));
    else if (opened.tiles > 1)
        lines.push_back(StringWrapper::get("[p1] new tiles opened on the island!", "LEVELUP_NEW_TILES",
                                           {std::to_string(opened.tiles)}));
    return lines;
}

void AnimalLevelupCanvas::sendAnalytics() {
    auto* db = DatabaseManager::i();
    // Play time is reported as 0 minutes when the user data isn't there, so the events still go
    // out.
    const int minutes =
        db && db->userConfigData ? Quillon::DateUtil::toMinites(db->userConfigData->playTime) : 0;
    const std::string level = std::to_string(animalMaster->level);
    AnalyticsWrapper::sendSelectContent("LEVEL_UP", level, minutes);
    // The level is part of the event name: level 7 sends LEVEL_UP_TO_7.
    AnalyticsWrapper::sendEvent("LEVEL_UP_TO_" + level, "minites", minutes);
    if (animalMaster->level == TutorialLogic::LEVEL) AnalyticsWrapper::sendEvent("TUTORIAL_CLEAR");
}

void AnimalLevelupCanvas::hide() {
    // A second press while closing must not ask for the review again.
    if (!node()->activeSelf()) return;
    node()->setActive(false);
    // The last dog of the table: the run is complete, and a restart is what pays from here.
    if (animalMaster && !MasterLogic::getAnimalMaster(animalMaster->level + 1)) {
        // Reached when the table has no row one level up: if it ends at 50, the lookup of 51 finds
        // nothing. Returning here keeps the review question from following the restart offer.
        RestartOffer::ask(true);
        return;
    }
    if (!animalMaster || animalMaster->level != REVIEW_LEVEL) return;
    ReviewManager* review = ReviewManager::i();
    // The in-app review goes first; the dialog below is the fallback when the manager is absent or
    // can't show one.
    if (review && review->CanReviewInApp()) {
        review->RequestReview();
        return;
    }
    DialogManager* dialogs = DialogManager::i();
    if (!dialogs) return;
    DialogManager::Param p = DialogManager::createParam();
    p.title = StringWrapper::get("REVIEW?", "REVIEW_TITLE");
    p.buttons = {"OK", "CANCEL"};
    // Captures nothing and looks the manager up again, so the answer may come after this canvas is
    // gone. Index 0 is OK, the first entry of buttons.
    p.callback = [](const DialogManager::Response& res) {
        if (res.index != 0) return;
        if (ReviewManager* r = ReviewManager::i()) r->RequestReview();
    };
    dialogs->showDialog(p);
}

void AnimalLevelupCanvas::onClickButton(engine::SceneNode* btn) {
    if (btn && btn->name == "ShareButton") share();
}

void AnimalLevelupCanvas::share() {
    ScreenShot* shot = ScreenShot::Instance();
    if (!shot || !animalMaster) return;
    const std::string message =
        StringWrapper::get("New Friend!<br>[p1]", "SHARE_MESSAGE_LEVELUP", {animalMaster->animal_name});
    // The message is captured by value, so it stays valid if the picture is ready only after share
    // has returned.
    shot->Take([message](const std::string& path) { ShareWrapper::share(message, path); });
}

namespace {
// The constant exists for its initializer, which registers the class during static initialization.
// The strings are the names by which fields and operations are looked up, so renaming one means
// changing whatever refers to it.
const bool registered = engine::ComponentRegistry::instance()
                            .add<AnimalLevelupCanvas>("AnimalLevelupCanvas")
                            .field("nameLabel", &AnimalLevelupCanvas::nameLabel)
                            .field("levelLabel", &AnimalLevelupCanvas::levelLabel)
                            .field("image", &AnimalLevelupCanvas::image)
                            .field("newsLabel", &AnimalLevelupCanvas::newsLabel)
                            .op("show", &AnimalLevelupCanvas::show)
                            .op("hide", &AnimalLevelupCanvas::hide)
                            .op("onClickButton", &AnimalLevelupCanvas::onClickButton)
                            .done();
}

}  // namespace Tumblepaw::UIModule
