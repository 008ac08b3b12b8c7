#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/DropType.hpp"
#include "master/AnimalMaster.hpp"

namespace Tumblepaw {

// Every weighted random choice of the economy. A draw walks its table in insertion order and
// takes the first entry whose running weight exceeds a uniform number over [0, total].
class RateLogic {
public:
    // (key, weight) in insertion order; weights that are not positive and finite never win.
    using DropTable = std::vector<std::pair<DropType, float>>;
    using LevelTable = std::vector<std::pair<int, float>>;
    using MasterList = std::vector<std::shared_ptr<const AnimalMaster>>;
    // Answers a number in the closed range [0, total]; both ends can occur.
    using Uniform = std::function<float(float total)>;

    // The game's random source as a Uniform.
    static Uniform randomUniform();

    // What the drop timer places next: ANIMAL, BASKET, TREASURE or SPANW_LEVEL.
    static DropType getDropType();
    static DropType getDropType(const Uniform& uniform);

    // ANIMAL when nothing is hit (an empty table, or r equal to the total).
    static DropType gachaDropType(const DropTable& table);
    static DropType gachaDropType(const DropTable& table, float r);
    // Level 1 when nothing is hit.
    static int gachaAnimalLevel(const LevelTable& table);
    static int gachaAnimalLevel(const LevelTable& table, float r);

    // A level of the list drawn by 1 / level^2. Null only for an empty list.
    static std::shared_ptr<const AnimalMaster> selectAnimalMaster(const MasterList& masterList);
    static std::shared_ptr<const AnimalMaster> selectAnimalMaster(const MasterList& masterList,
                                                                  const Uniform& uniform);
    // A level of the list above `from`, drawn the same way; null when there is none.
    static std::shared_ptr<const AnimalMaster> selectAnimalMaster(const MasterList& masterList,
                                                                  const AnimalMaster& from);
    static std::shared_ptr<const AnimalMaster> selectAnimalMaster(const MasterList& masterList,
                                                                  const AnimalMaster& from,
                                                                  const Uniform& uniform);
    // At least two levels of the list lie above `from`.
    static bool canUpgrade(const MasterList& masterList, const AnimalMaster& from);

    // The weight of level L: 1 / (L x L).
    static float levelWeight(int level);
    // Sum of the table's weights, added in table order as the draw adds them.
    static float totalWeight(const DropTable& table);
    static float totalWeight(const LevelTable& table);
};

}  // namespace Tumblepaw
