#pragma once
#include <string>
#include <string_view>

namespace engine {

// Sorting layers of the world, back to front.
class SortingLayer {
public:
    static constexpr const char* kNames[] = {"UnderSea", "Default", "BoxObject", "UnitObject"};
    static constexpr int kCount = 4;
    static constexpr int kDefault = 1;

    // The layer's index; an unknown name is "Default" (with one warning per name).
    static int index(std::string_view name);
    static bool exists(std::string_view name);
    static const char* name(int index) {
        return index >= 0 && index < kCount ? kNames[index] : kNames[kDefault];
    }
};

}  // namespace engine
