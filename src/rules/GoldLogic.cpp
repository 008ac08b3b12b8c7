#include "rules/GoldLogic.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/DatabaseManager.hpp"
#include "master/MasterLogic.hpp"
#include "master/StringMasterManager.hpp"

namespace Tumblepaw {

namespace {

const char* const kUnits[] = {"", "k", "m", "b", "t", "q", "Q", "s", "S"};
constexpr size_t kUnitCount = sizeof(kUnits) / sizeof(kUnits[0]);

// Two decimals, halves to the even neighbour. Beyond 1e16 a double has no decimals left.
double round2(double x) {
    if (!(std::fabs(x) < 1e16)) return x;
    // Adding +0 turns a rounded "-0" into 0, so a tiny debt never reads "-0".
    return std::nearbyint(x * 100.0) / 100.0 + 0.0;
}

}  // namespace

double GoldLogic::makeGold(const AnimalData& animalData) {
    auto master = MasterLogic::getAnimalMasterFromData(animalData);
    return master ? makeEarnGold(*master) : 0.0;
}

double GoldLogic::makeEarnGold(const AnimalMaster& animalMaster) {
    return makeGold(animalMaster) * static_cast<double>(getRebirthBonus(animalMaster.level));
}

double GoldLogic::makeGold(const AnimalMaster& animalMaster) {
    return static_cast<double>(animalMaster.attack);
}

double GoldLogic::getEarnGoldSeconds() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return 0.0;
    double sum = 0.0;
    for (const auto& item : db->boxItemDataList) {
        if (auto* animal = dynamic_cast<const AnimalData*>(item.get())) sum += makeGold(*animal);
    }
    return sum;
}

double GoldLogic::makeSellGold(const AnimalData& animalData) {
    auto master = MasterLogic::getAnimalMasterFromData(animalData);
    return master ? makeShopGold(master->shop_gold, 0) * 0.5 : 0;
}

double GoldLogic::makeShopGold(double shop_gold, int count) {
    // A purchase count below 0 only comes from a damaged record; it must not make levels cheaper.
    float factor = std::pow(1.205f, static_cast<float>(std::max(count, 0)));
    return static_cast<double>(factor) * shop_gold;
}

float GoldLogic::getRebirthBonus(const AnimalData& animalData) {
    return getRebirthBonus(animalData.level);
}

float GoldLogic::getRebirthBonus(const AnimalMaster& animalMaster) {
    return getRebirthBonus(animalMaster.level);
}

float GoldLogic::getRebirthBonus(int level) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return 1.0f;
    for (const auto& data : db->userAnimalDataList) {
        if (!data || data->level != level) continue;
        return 1.0f + static_cast<float>(std::clamp(data->rebirthCount, 0, REBIRTH_MAX_COUNT)) * REBIRTH_STEP;
    }
    return 1.0f;
}

double GoldLogic::makeTreasureBonus(int currentLevel) {
    return makeTreasureBonus(static_cast<float>(currentLevel));
}

double GoldLogic::makeTreasureBonus(float currentLevel) {
    float power = std::pow(3.0f, currentLevel - 5.0f);
    return static_cast<double>(power) * 80.0 * 0.5;
}

std::vector<std::string> GoldLogic::getUnits() {
    return std::vector<std::string>(kUnits, kUnits + kUnitCount);
}

bool GoldLogic::usesDecimalComma() {
    const std::optional<std::string>& lang = StringMasterManager::getLang();
    if (!lang) return false;
    for (const char* code : {"fr", "de", "es", "it", "pt-BR"})
        if (*lang == code) return true;
    return false;
}

std::string GoldLogic::getGoldStr(double gold) {
    // Damaged gold must still draw as something readable.
    if (std::isnan(gold)) return "0";
    if (std::isinf(gold)) return gold > 0 ? "inf" : "-inf";
    double n = gold;
    size_t unit = 0;
    // Each step rounds before the next division, so 999999 climbs to "1m" rather than "1000k".
    // The letter counts the divisions made: 999.999 first rounds to 1000 without one and must
    // read "1k", not skip a unit.
    for (size_t i = 1; i < kUnitCount; ++i) {
        if (n / 1000.0 >= 1.0) {
            n = round2(n / 1000.0);
            ++unit;
        } else {
            n = round2(n);
        }
    }
    // Shortest digits that read back as n, never grouped; an exponent only from 1e16 on, far
    // beyond any amount the game reaches. The decimal mark is the player's language's.
    std::string out = fmt::format("{}{}", n, kUnits[unit]);
    if (usesDecimalComma())
        if (size_t dot = out.find('.'); dot != std::string::npos) out[dot] = ',';
    return out;
}

}  // namespace Tumblepaw
