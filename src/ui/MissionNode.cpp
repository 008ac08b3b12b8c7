/*
 * Draws one row of the mission list and handles its button, for either a ranked mission or one of
 * today's quests. A questIndex of 0 or more sends both render() and the click to QuestLogic;
 * otherwise missionMaster gives the category, and MissionLogic is asked on each render for the
 * record and the current rank. The row keeps no progress of its own, so a change shows only once
 * render() runs again. A click claims first, gathering what was paid in a receipt, and only then
 * redraws the screen and plays the flight.
 */
#include "ui/MissionNode.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "master/StringMasterManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/GoldLogic.hpp"
#include "ui/ClaimFlight.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/QuestLogic.hpp"
#include "ui/RewardGranter.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw {

namespace {
// The string table's text for the key, or the given text when the table has no such row.
std::string localised(const std::string& key, const std::string& fallback, const std::string& arg) {
    // An empty key skips the look-up, so a mission without one goes straight to the fallback text.
    std::string text = key.empty() ? std::string() : StringMasterManager::get(key, arg);
    return text.empty() ? StringMasterManager::convert(fallback, arg) : text;
}
}  // namespace

// General form with 7 digits follows printf's %.7g: 50 gives "50", 2.5 gives "2.5", and 10000000
// turns to exponent form, "1e+07".
std::string MissionNode::formatValue(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// A basket count is rounded and is at least 1, so 2.6 reads as 3 and 0.3 as 1. The text about
// waiting replaces the reward only when the mission is reached and the board has fewer free tiles
// than baskets, the case in which MissionLogic::claim pays nothing.
std::string MissionNode::rewardText(const MissionMaster& mission, bool reached) {
    if (mission.reward_type == MissionRewardType::BASKET) {
        const int count = std::max(1, static_cast<int>(std::lround(mission.reward_value)));
        if (reached && UIModule::RewardGranter::freeTiles() < count)
            return StringMasterManager::get("GIFT_BASKETS_WAIT");
        return StringMasterManager::get("MISSION_REWARD_BASKET", std::to_string(count));
    }
    return StringMasterManager::get("MISSION_REWARD_GOLD",
                                    GoldLogic::getGoldStr(MissionLogic::rewardGold(mission)));
}

void MissionNode::awake() {
    if (auto* b = actionButton.get()) b->onClick.addListener([this] { onClickActionButton(); });
}

void MissionNode::renderQuest() {
    const auto quests = QuestLogic::today();
    // The number of quests is checked on each draw; an index past the end leaves the labels as
    // they were.
    if (questIndex >= static_cast<int>(quests.size())) return;
    const QuestLogic::Quest& q = quests[static_cast<size_t>(questIndex)];
    if (engine::Text* t = rankLabel.get()) t->text = "";
    if (engine::Text* t = missionLabel.get()) t->text = QuestLogic::text(q);
    if (engine::Text* t = progressLabel.get())
        t->text = std::to_string(std::min(q.progress, q.target)) + "/" + std::to_string(q.target);
    if (engine::Text* t = rewardLabel.get())
        t->text = q.claimed ? StringMasterManager::get("QUEST_DONE")
                            : StringMasterManager::get("MISSION_REWARD_GOLD",
                                                       GoldLogic::getGoldStr(QuestLogic::rewardGold()));
    // The division relies on targetOf() giving at least 1. Progress 12 of 30 fills 0.4 of the bar.
    if (engine::Image* img = fillImage.get())
        img->fillAmount =
            std::clamp(static_cast<float>(q.progress) / static_cast<float>(q.target), 0.0f, 1.0f);
    if (engine::Button* button = actionButton.get()) {
        // isReached() is false again once the quest is claimed, so a paid row goes grey although
        // its progress is still full.
        button->interactable = QuestLogic::isReached(q);
        if (auto* img = button->node()->getComponent<engine::Image>())
            img->sprite = button->interactable ? "Sprites/UI/button_green" : "Sprites/UI/button_grey";
    }
}

// The quest check has to come first, since a quest row may have no missionMaster and would
// otherwise stop at the warning.
void MissionNode::render() {
    if (questIndex >= 0) return renderQuest();
    if (!missionMaster) {
        engine::log::warning("mission row without a master row");
        return;
    }
    const MissionCategory category = missionMaster->category;
    auto record = MissionLogic::getMissionData(category);
    auto current = MissionLogic::getCurrentMission(category);
    const int progress = record ? record->progress : 0;
    // The medal counts the ranks claimed; with none yet it stays blank rather than reading "0".
    const int rank = record ? record->rank : 0;
    if (engine::Text* t = rankLabel.get()) t->text = rank > 0 ? std::to_string(rank) : std::string();
    engine::Button* button = actionButton.get();
    if (!current) {
        // Every rank claimed: the last target stays in view, full.
        auto last = record ? MissionLogic::getMissionMaster(category, record->rank) : nullptr;
        // The row's own master stands in when there is no record or the claimed rank has no master
        // row.
        const MissionMaster& shown = last ? *last : *missionMaster;
        if (engine::Text* t = missionLabel.get())
            t->text =
                localised(shown.mission_name_key, shown.mission_name, formatValue(shown.target_value_tuto));
        if (engine::Text* t = progressLabel.get()) t->text = std::to_string(progress);
        if (engine::Text* t = rewardLabel.get()) t->text = StringMasterManager::get("MISSION_DONE");
        if (engine::Image* img = fillImage.get()) img->fillAmount = 1;
        if (button) button->interactable = false;
        return;
    }
    // The floor of 1 keeps the division for the bar away from zero. With a target of 50, progress
    // 12 reads "12/50" and fills 0.24; progress 60 reads "50/50" and fills the bar.
    const float target = std::max(current->target_value_base, 1.0f);
    const bool reached = static_cast<float>(progress) >= target;
    if (engine::Text* t = missionLabel.get())
        t->text = localised(current->mission_name_key, current->mission_name,
                            formatValue(current->target_value_tuto));
    if (engine::Text* t = progressLabel.get())
        t->text = formatValue(std::min(static_cast<float>(progress), target)) + "/" + formatValue(target);
    if (engine::Text* t = rewardLabel.get()) t->text = rewardText(*current, reached);
    if (engine::Image* img = fillImage.get())
        img->fillAmount = std::clamp(static_cast<float>(progress) / target, 0.0f, 1.0f);
    if (button) {
        button->interactable = reached;
        if (auto* img = button->node()->getComponent<engine::Image>())
            img->sprite = button->interactable ? "Sprites/UI/button_green" : "Sprites/UI/button_grey";
    }
}

// Nothing is redrawn and nothing flies unless the claim paid, so pressing a row that isn't reached
// leaves the screen as it is.
void MissionNode::onClickActionButton() {
    UIModule::RewardGranter::Receipt receipt;
    bool paid = false;
    {
        // Grants are written to the receipt only while this object lives. The inner block ends the
        // collecting right after the claim, and the receipt is declared outside it so that it can
        // still be read below.
        UIModule::RewardGranter::Collect collect(receipt);
        paid = questIndex >= 0 ? QuestLogic::claim(questIndex)
                               : missionMaster && MissionLogic::claim(missionMaster->category);
    }
    if (!paid) return;
    const engine::Button* button = actionButton.get();
    // The starting point is taken before the redraws and before the list may hide, while the
    // button is still where the player pressed it. Without a button the row's own node is used.
    const auto from = UIModule::ClaimFlight::centreOf(button ? button->node() : node());
    MissionCanvas* canvas = nullptr;
    // Climbs from the parent to the nearest MissionCanvas. A row outside such a canvas still pays
    // and redraws itself; only the steps for the list are skipped.
    for (engine::SceneNode* p = node()->parent(); p && !canvas; p = p->parent())
        canvas = p->getComponent<MissionCanvas>();
    if (canvas) canvas->render();
    render();
    if (auto* hud = UIModule::UIManager::i()) hud->render();
    // A basket lands on the board, which the list covers: the list steps aside for it.
    if (canvas && (!receipt.baskets.empty() || receipt.held > 0)) canvas->hide();
    if (UIModule::ClaimFlight* flight = UIModule::ClaimFlight::get(); flight && from)
        flight->play(*from, receipt);
}

namespace {
// Runs during static initialisation. The fields and the click handler are registered under these
// strings, so renaming a member in C++ doesn't change the name the registry knows.
const bool registered = engine::ComponentRegistry::instance()
                            .add<MissionNode>("MissionNode")
                            .field("rankLabel", &MissionNode::rankLabel)
                            .field("missionLabel", &MissionNode::missionLabel)
                            .field("actionButton", &MissionNode::actionButton)
                            .field("fillImage", &MissionNode::fillImage)
                            .field("progressLabel", &MissionNode::progressLabel)
                            .field("rewardLabel", &MissionNode::rewardLabel)
                            .op("onClickActionButton", &MissionNode::onClickActionButton)
                            .done();
}

}  // namespace Tumblepaw
