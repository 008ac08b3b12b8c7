/*
 * Picks the next drop and animal levels by weighted draw. Each choice builds a table of keys and
 * weights, asks a Uniform for a number up to the table's total, and walks the table with it. The
 * overloads without a Uniform or a number take theirs from randomUniform(), so the others give
 * repeatable results for a fixed source. A walk that hits nothing falls back to ANIMAL or level 1.
 * Nothing is kept between calls: player level and tool windows are read anew for each drop.
 */
#include "rules/RateLogic.hpp"

#include <cmath>
#include <optional>

#include "core/DatabaseManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/TutorialLogic.hpp"

namespace Tumblepaw {

namespace {

// Counts a NaN, infinite, zero or negative weight as 0. The total and the walk must both go
// through here, or the number drawn would not match the running sums.
float usable(float w) {
    return std::isfinite(w) && w > 0.0f ? w : 0.0f;
}

template <class K>
float sumOf(const std::vector<std::pair<K, float>>& table) {
    float total = 0.0f;
    for (const auto& entry : table) total += usable(entry.second);
    return total;
}

// The running sum is built exactly as the total is, so r == total walks past every entry.
template <class K>
std::optional<K> draw(const std::vector<std::pair<K, float>>& table, float r) {
    float sum = 0.0f;
    for (const auto& [key, weight] : table) {
        sum += usable(weight);
        // Strictly less, so an entry of weight 0 can't win, even at r = 0. With weights 100 and 5,
        // r = 102 passes the first (sum 100) and hits the second (sum 105).
        if (r < sum) return key;
    }
    return std::nullopt;
}

// Levels of `rows` weighted by 1 / L^2; a level listed twice keeps its first entry.
RateLogic::LevelTable levelTable(const std::vector<std::shared_ptr<const AnimalMaster>>& rows) {
    // Rows are dereferenced unchecked, so callers pass lists already filtered by present().
    RateLogic::LevelTable table;
    for (const auto& row : rows) {
        bool known = false;
        for (const auto& entry : table) known = known || entry.first == row->level;
        // Skipping repeats keeps a level's chance independent of its row count: levels 2, 2, 3
        // give weights 0.25 and 0.111.
        if (!known) table.emplace_back(row->level, RateLogic::levelWeight(row->level));
    }
    return table;
}

std::shared_ptr<const AnimalMaster> firstOfLevel(const RateLogic::MasterList& list, int level) {
    for (const auto& row : list) {
        if (row && row->level == level) return row;
    }
    return nullptr;
}

// Draws among `candidates` and answers the first row of `list` with the drawn level. A draw that
// hits nothing yields level 1, which the shop list never holds: the most common candidate
// stands in, so callers always get an animal.
std::shared_ptr<const AnimalMaster> drawAmong(const RateLogic::MasterList& list,
                                              const RateLogic::MasterList& candidates,
                                              const RateLogic::Uniform& uniform) {
    RateLogic::LevelTable table = levelTable(candidates);
    int level = RateLogic::gachaAnimalLevel(table, uniform(RateLogic::totalWeight(table)));
    if (auto row = firstOfLevel(list, level)) return row;
    // Needs a non-empty list; both callers return before this when theirs is empty.
    return candidates.front();
}

RateLogic::MasterList present(const RateLogic::MasterList& list) {
    RateLogic::MasterList out;
    for (const auto& row : list) {
        if (row) out.push_back(row);
    }
    return out;
}

}  // namespace

RateLogic::Uniform RateLogic::randomUniform() {
    return [](float total) { return engine::Random::range(0.0f, total); };
}

DropType RateLogic::getDropType() {
    return getDropType(randomUniform());
}

DropType RateLogic::getDropType(const Uniform& uniform) {
    DropTable table{{DropType::ANIMAL, 100.0f}};
    // Special drops wait for the first shop level. Shop rows start at level 2 and lie at least 4
    // below the player, so that is player level 6 at the earliest.
    if (!AnimalLogic::getShopAnimalMasterList().empty()) {
        float g = static_cast<float>(ToolLogic::getGiftRate());
        table.emplace_back(DropType::BASKET, 5.0f * g);
        table.emplace_back(DropType::TREASURE, 0.5f * g);
        DatabaseManager* db = DatabaseManager::i();
        if (db && db->playerData && db->playerData->level >= TutorialLogic::LEVEL)
            table.emplace_back(DropType::DOUBLE_MODE, 0.5f * g);
    }
    // At gift rate 1 with all four entries the running sums are 100, 105, 105.5 and 106, so r =
    // 105.7 lands on DOUBLE_MODE. A higher gift rate widens the special shares while ANIMAL stays
    // at 100.
    DropType d = gachaDropType(table, uniform(totalWeight(table)));
    if (d != DropType::DOUBLE_MODE) return d;

    // DOUBLE_MODE stands for a tool basket, and the only one dropped raises the spawn level,
    // which is not offered again while its bonus runs.
    DropTable tool;
    if (ToolLogic::getWindowRest(DropType::SPANW_LEVEL) <= 0) tool.emplace_back(DropType::SPANW_LEVEL, 1.0f);
    // While the bonus runs, the tool basket's share turns into a plain animal, so DOUBLE_MODE
    // itself is not returned.
    if (tool.empty()) return DropType::ANIMAL;
    return gachaDropType(tool, uniform(totalWeight(tool)));
}

DropType RateLogic::gachaDropType(const DropTable& table) {
    return gachaDropType(table, randomUniform()(totalWeight(table)));
}

DropType RateLogic::gachaDropType(const DropTable& table, float r) {
    return draw(table, r).value_or(DropType::ANIMAL);
}

int RateLogic::gachaAnimalLevel(const LevelTable& table) {
    return gachaAnimalLevel(table, randomUniform()(totalWeight(table)));
}

int RateLogic::gachaAnimalLevel(const LevelTable& table, float r) {
    return draw(table, r).value_or(1);
}

std::shared_ptr<const AnimalMaster> RateLogic::selectAnimalMaster(const MasterList& masterList) {
    return selectAnimalMaster(masterList, randomUniform());
}

std::shared_ptr<const AnimalMaster> RateLogic::selectAnimalMaster(const MasterList& masterList,
                                                                  const Uniform& uniform) {
    MasterList rows = present(masterList);
    if (rows.empty()) {
        engine::log::error("selectAnimalMaster: empty animal list");
        return nullptr;
    }
    return drawAmong(rows, rows, uniform);
}

std::shared_ptr<const AnimalMaster> RateLogic::selectAnimalMaster(const MasterList& masterList,
                                                                  const AnimalMaster& from) {
    return selectAnimalMaster(masterList, from, randomUniform());
}

std::shared_ptr<const AnimalMaster> RateLogic::selectAnimalMaster(const MasterList& masterList,
                                                                  const AnimalMaster& from,
                                                                  const Uniform& uniform) {
    MasterList rows = present(masterList);
    MasterList candidates;
    for (const auto& row : rows) {
        if (row->level > from.level) candidates.push_back(row);
    }
    // Null is an ordinary answer here, meaning nothing lies above `from`, so unlike the empty list
    // above it isn't logged.
    if (candidates.empty()) return nullptr;
    // From level 3 in a list of 1 to 5, the candidates 4 and 5 weigh 0.0625 and 0.04, so level 4
    // comes up about 61 % of the time.
    return drawAmong(rows, candidates, uniform);
}

bool RateLogic::canUpgrade(const MasterList& masterList, const AnimalMaster& from) {
    int higher = 0;
    for (const auto& row : masterList) {
        if (row && row->level > from.level) ++higher;
    }
    // In a list of levels 1 to 5, level 3 passes with 4 and 5 above it; level 4 does not.
    return higher >= 2;
}

float RateLogic::levelWeight(int level) {
    // Squaring as float avoids integer overflow for large levels. Level 0 gives infinity, which
    // usable() counts as 0.
    float l = static_cast<float>(level);
    return 1.0f / (l * l);
}

float RateLogic::totalWeight(const DropTable& table) {
    return sumOf(table);
}

float RateLogic::totalWeight(const LevelTable& table) {
    return sumOf(table);
}

}  // namespace Tumblepaw
