/*
 * Loads the master tables from resources into shared lists of read-only rows. load() fetches each
 * text and gives it to its read function, which parses the CSV, checks the header through a Reader
 * and builds one object per row. The to... functions turn cells into values and fall back to 0 or
 * a default kind on bad input, so one bad cell never stops a load. Rows keep the order of the
 * text, and duplicate keys are not filtered out.
 */
#include "master/MasterManager.hpp"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include "master/CSVParser.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace Tumblepaw {

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no plus sign; the tables may write one.
std::string_view numberText(std::string_view s) {
    s = trimBlanks(s);
    // "+5" becomes "5". "+-5" keeps its plus, so the parse fails instead of reading -5, and a lone
    // "+" fails as well.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// An absent table stays distinct from an empty one, which lets load() warn about the first or
// ignore it.
std::optional<std::string> tableText(std::string_view name) {
    return engine::Resources::loadText(std::string(MasterManager::PATH) + std::string(name));
}

// Reads typed cells out of the rows of one table. A column the header lacks is reported once
// for the table and reads as empty text or 0, so one bad header cannot flood the log.
class Reader {
public:
    // Looking at the first row is enough, because the tables are parsed without shortRows and so
    // every row has the same columns. With no rows there is nothing to check against.
    Reader(std::string_view table, const std::vector<CSVParser::Row>& rows,
           std::initializer_list<std::string_view> columns) {
        if (rows.empty()) return;
        for (std::string_view c : columns)
            if (!rows.front().contains(c)) engine::log::warning("{}: no column '{}'", table, c);
    }
    // Only the address is kept, so the row must outlive the reads that follow.
    void at(const CSVParser::Row& row) { row_ = &row; }
    // Needs an earlier at(), since row_ starts null and is not checked here. The view points into
    // the row's own string.
    std::optional<std::string_view> cell(std::string_view column) const {
        auto it = row_->find(column);
        if (it == row_->end()) return std::nullopt;
        return std::string_view(it->second);
    }
    std::string text(std::string_view column) const { return std::string(cell(column).value_or("")); }
    // A missing column gives 0 quietly, having been reported by the constructor; an empty cell
    // reaches toInt() and is warned about there.
    int integer(std::string_view column) const {
        auto c = cell(column);
        return c ? MasterManager::toInt(*c) : 0;
    }
    float number(std::string_view column) const {
        auto c = cell(column);
        return c ? MasterManager::toFloat(*c) : 0.0f;
    }

private:
    const CSVParser::Row* row_ = nullptr;
};

}  // namespace

void MasterManager::load() {
    // A missing required table warns and is then read as empty text, so its list ends up empty
    // rather than keeping earlier rows.
    auto required = [](std::string_view name) {
        auto text = tableText(name);
        if (!text) engine::log::warning("can't find master table {}{}", PATH, name);
        return text.value_or("");
    };
    boxMasterList = readBoxMaster(required("BoxMaster"));
    animalMasterList = readAnimalMaster(required("AnimalMaster"));
    buildingMasterList = readBuildingMaster(required("BuildingMaster"));
    // Optional until the mission table ships; its absence is expected and stays quiet.
    auto missions = tableText("MissionMaster");
    missionMasterList = missions ? readMissionMaster(*missions) : decltype(missionMasterList){};
}

std::vector<std::shared_ptr<const BoxMaster>> MasterManager::readBoxMaster(std::string_view csv) {
    auto rows = CSVParser::parse(csv);
    Reader r("BoxMaster", rows, {"box_master_id", "map_level", "map_type", "x", "y"});
    std::vector<std::shared_ptr<const BoxMaster>> list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        r.at(row);
        auto m = std::make_shared<BoxMaster>();
        m->boxMasterId = r.integer("box_master_id");
        m->map_level = r.integer("map_level");
        m->mapType = toMapType(r.text("map_type"));
        m->x = r.integer("x");
        m->y = r.integer("y");
        // Columns are 0.82 apart and rows 0.65, so the tile at x 3, y 2 lies at (2.46, 1.30).
        // Negative coordinates work the same way.
        m->worldPosition = {static_cast<float>(m->x) * 0.82f, static_cast<float>(m->y) * 0.65f};
        list.push_back(std::move(m));
    }
    return list;
}

std::vector<std::shared_ptr<const AnimalMaster>> MasterManager::readAnimalMaster(std::string_view csv) {
    auto rows = CSVParser::parse(csv);
    Reader r("AnimalMaster", rows, {"level", "sprite", "attack", "shop_gold", "name_en", "active"});
    std::vector<std::shared_ptr<const AnimalMaster>> list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        r.at(row);
        auto m = std::make_shared<AnimalMaster>();
        m->level = r.integer("level");
        m->sprite_file_name = r.text("sprite");
        m->attack = r.number("attack");
        m->shop_gold = r.number("shop_gold");
        m->animal_name = r.text("name_en");
        // Only rows with "active" equal to 1 join the list. A missing column reads as 0, so
        // without it the whole table comes out empty.
        if (r.integer("active") == 1) list.push_back(std::move(m));
    }
    return list;
}

std::vector<std::shared_ptr<const BuildingMaster>> MasterManager::readBuildingMaster(std::string_view csv) {
    auto rows = CSVParser::parse(csv);
    Reader r("BuildingMaster", rows, {"level", "sprite", "require_exp"});
    std::vector<std::shared_ptr<const BuildingMaster>> list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        r.at(row);
        auto m = std::make_shared<BuildingMaster>();
        m->level = r.integer("level");
        m->sprite_file_name = r.text("sprite");
        m->require_exp = r.integer("require_exp");
        // Nothing sorts the rows or checks for gaps in the levels, so a row's position in the list
        // must not be taken for its level.
        list.push_back(std::move(m));
    }
    return list;
}

std::vector<std::shared_ptr<const MissionMaster>> MasterManager::readMissionMaster(std::string_view csv) {
    auto rows = CSVParser::parse(csv);
    Reader r("MissionMaster", rows,
             {"category", "rank", "mission_name", "mission_name_key", "target_type", "target_value_base",
              "target_value_tuto", "reward_type", "reward_value"});
    std::vector<std::shared_ptr<const MissionMaster>> list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        r.at(row);
        auto m = std::make_shared<MissionMaster>();
        // A row with an unknown category or target word is kept with NONE, so users of the list
        // must expect that value.
        m->category = toMissionCategory(r.text("category"));
        m->mission_name = r.text("mission_name");
        m->mission_name_key = r.text("mission_name_key");
        m->target_type = toMissionTargetType(r.text("target_type"));
        m->target_value_base = r.number("target_value_base");
        m->target_value_tuto = r.number("target_value_tuto");
        m->rank = r.integer("rank");
        // Any text other than exactly "basket", an empty cell included, means gold.
        m->reward_type =
            r.text("reward_type") == "basket" ? MissionRewardType::BASKET : MissionRewardType::GOLD;
        m->reward_value = r.number("reward_value");
        list.push_back(std::move(m));
    }
    return list;
}

int MasterManager::toInt(std::string_view i) {
    std::string_view s = numberText(i);
    int value = 0;
    // The whole cell must be one number: " +7 " gives 7, but "12a" and "1.5" stop before the end
    // and give 0. A value beyond int, such as 3000000000, sets an error and gives 0 too.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        engine::log::warning("not an integer: '{}'", i);
        return 0;
    }
    return value;
}

float MasterManager::toFloat(std::string_view f) {
    std::string_view s = numberText(f);
    float value = 0;
    // The general format takes both "0.5" and "1e3", with a point as the decimal sign whatever the
    // locale. It also accepts the words "inf" and "nan", which is why a successful parse still
    // needs the finite check below.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        engine::log::warning("not a number: '{}'", f);
        return 0.0f;
    }
    // A price or an income of nan or inf would spread into the player's gold.
    if (!std::isfinite(value)) {
        engine::log::warning("not a finite number: '{}'", f);
        return 0.0f;
    }
    return value;
}

// Any other word, or an empty cell, makes an ordinary tile, and no warning is given.
MapType MasterManager::toMapType(std::string_view s) {
    return s == "building" ? MapType::BUILDING : MapType::NORMAL;
}

// Words must match exactly, in lower case. Unlike numbers they are not trimmed, so " tap" with a
// leading blank gives NONE.
MissionCategory MasterManager::toMissionCategory(std::string_view s) {
    if (s == "tap") return MissionCategory::TAP;
    if (s == "lv") return MissionCategory::LV;
    if (s == "shop") return MissionCategory::SHOP;
    if (s == "merge") return MissionCategory::MERGE;
    if (s == "retension") return MissionCategory::RETENSION;
    return MissionCategory::NONE;
}

// Uses the same words as toMissionCategory() but is read from its own column, so a mission's
// category and target may differ. A word added to one function is not known to the other.
MissionTargetType MasterManager::toMissionTargetType(std::string_view s) {
    if (s == "tap") return MissionTargetType::TAP;
    if (s == "lv") return MissionTargetType::LV;
    if (s == "shop") return MissionTargetType::SHOP;
    if (s == "merge") return MissionTargetType::MERGE;
    if (s == "retension") return MissionTargetType::RETENSION;
    return MissionTargetType::NONE;
}

}  // namespace Tumblepaw
