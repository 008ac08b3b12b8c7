#pragma once
#include <string>

namespace Tumblepaw {

// One animal level.
struct AnimalMaster {
    int level = 0;
    std::string sprite_file_name;
    // Gold per second that one animal of this level earns.
    float attack = 0;
    // Base shop price; each purchase of the level raises it.
    float shop_gold = 0;
    std::string animal_name;
};

}  // namespace Tumblepaw
