#pragma once
#include <string>

namespace Tumblepaw {

// How a dog's level is written on every screen: the language's word, a space and two digits
// ("LEVEL 07", "NIVEAU 12"), so the shop, the dex card, the list and the dialogs agree.
class LevelText {
public:
    static std::string of(int level);
};

}  // namespace Tumblepaw
