#pragma once
#include <string>
#include <string_view>

#include "master/StringMasterManager.hpp"

namespace Tumblepaw {

// A text with an English default: the table's text for the key in the current language, or
// `def` while the table lacks the key (an early start, a test without the table).
class StringWrapper {
public:
    static std::string get(std::string_view def, std::string_view key) {
        const std::optional<std::string>* value = StringMasterManager::rawValue(key);
        if (!value || !*value || (*value)->empty()) return std::string(def);
        return StringMasterManager::convert(**value, std::vector<std::string>{});
    }
    // The same with the arguments put in for "[p1]", "[p2]"... of the text or the default.
    static std::string get(std::string_view def, std::string_view key, const std::vector<std::string>& args) {
        const std::optional<std::string>* value = StringMasterManager::rawValue(key);
        bool table = value && *value && !(*value)->empty();
        return StringMasterManager::convert(table ? std::string_view(**value) : def, args);
    }
};

}  // namespace Tumblepaw
