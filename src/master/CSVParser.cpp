/*
 * Turns CSV text into rows keyed by column name. parse() cleans the text, takes the first line as
 * the header and hands each later line to ParseLine(), which pairs cells with names by position or
 * rejects the line. Both cut with split(), which returns at least one part, so lines.front() is
 * valid even for empty text.
 */
#include "master/CSVParser.hpp"

#include "platform/log/Log.hpp"

namespace Tumblepaw {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Empty parts are kept, so cells stay under their own columns: "a,,b" gives three parts and "a,"
// gives two.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::vector<CSVParser::Row> CSVParser::parse(std::string_view textAsset, bool shortRows) {
    std::string_view t = textAsset;
    // Files saved by spreadsheet programs often start with a byte-order mark; it is not text.
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);

    std::string text;
    text.reserve(t.size() + 1);
    // Without this, a "\r\n" file would leave a '\r' on the last column's name and cells.
    for (char c : t)
        if (c != '\r') text += c;
    text += '\n';

    std::vector<std::string> lines = split(text, '\n');
    std::vector<std::string> header = split(lines.front(), ',');
    std::vector<Row> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (rows.size() == kMaxRows) {
            engine::log::warning("a table of more than {} rows; the rest, from line {}, is not read",
                                 kMaxRows, i + 1);
            break;
        }
        if (auto row = ParseLine(lines[i], header, shortRows)) rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<CSVParser::Row> CSVParser::ParseLine(std::string_view line,
                                                   const std::vector<std::string>& headerElements,
                                                   bool shortRows) {
    std::vector<std::string> cells = split(line, ',');
    // One cell means no comma, so blank lines drop out here without a warning.
    if (cells.size() == 1) return std::nullopt;
    // With a header of four names, shortRows accepts two to four cells; otherwise exactly four.
    // Either way the index below stays inside the header.
    if (shortRows ? cells.size() > headerElements.size() : cells.size() != headerElements.size()) {
        engine::log::warning("can't load: {}", line);
        return std::nullopt;
    }
    Row row;
    for (size_t i = 0; i < cells.size(); ++i) row.emplace(headerElements[i], std::move(cells[i]));
    return row;
}

}  // namespace Tumblepaw
