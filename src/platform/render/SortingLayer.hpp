#pragma once
#include <string>
#include <string_view>

namespace engine {

// Sorting layers of the world, back to front. "Held" is what the player holds under the finger:
// a screen canvas may draw it over itself (see Canvas::overlayLayerName), so it stays in sight.
class SortingLayer {
public:
    static constexpr const char* kNames[] = {"UnderSea", "Default", "BoxObject", "UnitObject", "Held"};
    static constexpr int kCount = 5;
    static constexpr int kDefault = 1;

    // The layer's index; an unknown name is "Default" (with one warning per name).
    static int index(std::string_view name);
    static bool exists(std::string_view name);
    static const char* name(int index) {
        return index >= 0 && index < kCount ? kNames[index] : kNames[kDefault];
    }
};

}  // namespace engine
