#pragma once
#include <optional>
#include <string>

// One text key with its text per language; a value is absent only when the table lacks its
// column, while an empty cell is an empty text.
struct StringMaster {
    std::optional<std::string> key;
    std::optional<std::string> en;
    std::optional<std::string> ja;
    std::optional<std::string> korean;
    // Simplified Chinese lives in "taiwan" and Traditional in "china"; the rows are written so.
    std::optional<std::string> taiwan;
    std::optional<std::string> china;
};
