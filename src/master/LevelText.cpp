/*
 * Pads the level to at least two digits, so 7 becomes "07" and 120 stays whole.
 */
#include "master/LevelText.hpp"

#include <fmt/format.h>

#include "master/StringWrapper.hpp"

namespace Tumblepaw {

std::string LevelText::of(int level) {
    return StringWrapper::get("LEVEL [p1]", "LABEL_LEVEL", {fmt::format("{:02d}", level)});
}

}  // namespace Tumblepaw
