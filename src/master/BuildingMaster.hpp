#pragma once
#include <string>

namespace Tumblepaw {

// One building level.
struct BuildingMaster {
    int level = 0;
    std::string sprite_file_name;
    // Experience needed to reach this level from the one below.
    int require_exp = 0;
};

}  // namespace Tumblepaw
