#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tumblepaw {

// The master tables' CSV: a header line of column names, then one row per line. There is no
// quoting; a comma always separates cells, and texts that need one write "<c>" instead.
class CSVParser {
public:
    // Column name to cell text.
    using Row = std::map<std::string, std::string, std::less<>>;

    // The rows of a whole text, in line order; skipped lines leave no row. At most kMaxRows: a table
    // far longer than any the game ships is cut there, with a warning, rather than slowing every
    // lookup.
    static constexpr size_t kMaxRows = 1000;
    // With `shortRows`, a line with fewer cells than the header keeps the cells it has and
    // lacks the trailing columns (a table that grows columns still reads its older rows).
    static std::vector<Row> parse(std::string_view textAsset, bool shortRows = false);
    // One data line against the header's column names; none for an empty line, a line without
    // commas, or (with the warning "can't load: <line>") a line with the wrong number of cells.
    static std::optional<Row> ParseLine(std::string_view line, const std::vector<std::string>& headerElements,
                                        bool shortRows = false);
};

}  // namespace Tumblepaw
