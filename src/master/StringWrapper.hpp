#pragma once
#include <string>
#include <string_view>

namespace Tumblepaw {

// Texts shipped in English only: the key names the text for a later translation, but for now
// the given default is the text.
class StringWrapper {
public:
    static std::string get(std::string_view def, [[maybe_unused]] std::string_view key) {
        return std::string(def);
    }
};

}  // namespace Tumblepaw
