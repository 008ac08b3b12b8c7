/*
 * Feeds CSV texts to CSVParser and compares the rows, each a map from column name to cell, and the
 * log lines written on the way. The table of cases covers whole texts through parse(); the tests
 * after it cover single lines through ParseLine() and the row limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "master/CSVParser.hpp"
#include "platform/log/Log.hpp"

using Tumblepaw::CSVParser;
using Row = CSVParser::Row;

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Row> rows;
    // The whole log expected, in order; an empty list means the text must load without a word.
    std::vector<std::string> warnings;
};
// Test listings name the case, not the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CSVParserTest : public ::testing::TestWithParam<ParseCase> {
protected:
    void SetUp() override { engine::log::captureInto(&log); }
    // Ends the capture before the fixture, and the vector being written to, is destroyed.
    void TearDown() override { engine::log::captureInto(nullptr); }
    std::vector<std::string> log;
};

// A line without a comma is dropped silently, as "2" is, while a wrong number of cells warns:
// "1,Pip,extra" has three for two columns. "3," has two, the second empty, and loads.
const std::vector<ParseCase> kCases = {
    {"PlainRowsInLineOrder",
     "id,name\n1,Pip\n2,Bean\n",
     {{{"id", "1"}, {"name", "Pip"}}, {{"id", "2"}, {"name", "Bean"}}},
     {}},
    {"WindowsLineEndsReadLikeLineFeeds",
     "id,name\r\n1,Pip\r\n2,Bean\r\n",
     {{{"id", "1"}, {"name", "Pip"}}, {{"id", "2"}, {"name", "Bean"}}},
     {}},
    {"BlankLinesAndTrailingLinesLeaveNoRowAndNoWarning",
     "id,name\n\n1,Pip\n\n\n2,Bean\n\n\n",
     {{{"id", "1"}, {"name", "Pip"}}, {{"id", "2"}, {"name", "Bean"}}},
     {}},
    {"LineWithoutCommasIsSkippedSilently", "id,name\n1,Pip\nnotes\n", {{{"id", "1"}, {"name", "Pip"}}}, {}},
    {"WrongCellCountWarnsAndTheRestLoads",
     "id,name\n1,Pip,extra\n2\n3,\n4,Bean\n",
     {{{"id", "3"}, {"name", ""}}, {{"id", "4"}, {"name", "Bean"}}},
     {"warning: can't load: 1,Pip,extra"}},
    {"QuotesDoNotProtectCommas",
     "id,name\n1,\"Pip,Bean\"\n2,\"Bean\"\n",
     {{{"id", "2"}, {"name", "\"Bean\""}}},
     {"warning: can't load: 1,\"Pip,Bean\""}},
    {"CellsKeepTheirBlanksButTheTextEndsAreTrimmed",
     "  id,name\n1, Pip \n2,Bean  \n\t",
     {{{"id", "1"}, {"name", " Pip "}}, {{"id", "2"}, {"name", "Bean"}}},
     {}},
    {"ByteOrderMarkIsNotPartOfTheFirstColumn",
     "\xEF\xBB\xBFid,name\n1,Pip\n",
     {{{"id", "1"}, {"name", "Pip"}}},
     {}},
    {"HeaderOnlyGivesNoRows", "id,name", {}, {}},
    {"EmptyText", "", {}, {}},
};

TEST_P(CSVParserTest, Parses) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(CSVParser::parse(c.text), c.rows);
    EXPECT_EQ(log, c.warnings);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, CSVParserTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSVParserLineTest, MapsCellsToColumnsInOrderAndSkipsSingleCells) {
    std::vector<std::string> header{"key", "en", "ja"};
    EXPECT_EQ(CSVParser::ParseLine("A,b,c", header), (Row{{"key", "A"}, {"en", "b"}, {"ja", "c"}}));
    // Two commas make three cells, so a line of empty cells is still a row.
    EXPECT_EQ(CSVParser::ParseLine(",,", header), (Row{{"key", ""}, {"en", ""}, {"ja", ""}}));
    EXPECT_FALSE(CSVParser::ParseLine("", header));
    EXPECT_FALSE(CSVParser::ParseLine("A", header));
}

TEST(CSVParserLineTest, ATableFarLongerThanAnyShippedIsCutAtItsRowLimit) {
    std::string csv = "level,gold\n";
    for (size_t i = 0; i < CSVParser::kMaxRows + 500; ++i) csv += std::to_string(i) + ",1\n";
    const auto rows = CSVParser::parse(csv);
    ASSERT_EQ(rows.size(), CSVParser::kMaxRows);
    // Levels count from 0 and the header takes no place in the limit, so the last row kept is
    // kMaxRows - 1: the surplus is cut from the end.
    EXPECT_EQ(rows.back().at("level"), std::to_string(CSVParser::kMaxRows - 1));
}

}  // namespace
