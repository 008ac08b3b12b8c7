#pragma once
#include <optional>
#include <string>

// One text key with its text per language; a value is absent when the table lacks its column
// or the row ends before it.
struct StringMaster {
    std::optional<std::string> key;
    std::optional<std::string> en;
    std::optional<std::string> ja;
    std::optional<std::string> korean;
    // Simplified Chinese lives in "taiwan" and Traditional in "china"; the rows are written so.
    std::optional<std::string> taiwan;
    std::optional<std::string> china;
    std::optional<std::string> fr;
    std::optional<std::string> de;
    std::optional<std::string> es;
    std::optional<std::string> it;
    std::optional<std::string> ptBR;  // column "pt-BR"
};
