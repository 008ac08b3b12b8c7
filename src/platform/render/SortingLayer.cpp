/*
 * Turns layer names into draw depths by scanning a fixed array, where a name's position is its
 * depth.
 */
#include "platform/render/SortingLayer.hpp"

#include <set>

#include "platform/log/Log.hpp"

namespace engine {

bool SortingLayer::exists(std::string_view name) {
    for (auto* n : kNames)
        if (name == n) return true;
    return false;
}

int SortingLayer::index(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    static std::set<std::string, std::less<>> warned;
    // insert() reports true just the first time, which keeps repeats out of the log.
    if (warned.insert(std::string(name)).second)
        log::warning("unknown sorting layer '{}', drawing on Default", name);
    return kDefault;
}

}  // namespace engine
