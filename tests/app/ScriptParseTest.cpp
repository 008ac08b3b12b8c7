/*
 * Feeds script text to the parser and checks the result it returns: a command list, or an error
 * message with a line number. One test reads a good script containing a range of commands; the
 * other runs broken scripts through a table. Success leaves the error empty, and failure leaves
 * the command list empty.
 */
#include <gtest/gtest.h>

#include "app/Script.hpp"

using app::parseScript;
using Kind = app::ScriptCommand::Kind;

TEST(ScriptParseTest, ReadsEveryCommandWithCommentsAndBlankLines) {
    auto p = parseScript(
        "# a run\n"
        "frames 10\n"
        "\n"
        "wait 0.5   # half a second\n"
        "tap-node **/SortButton\n"
        "drag-world 0 0 1.5 -0.65 0.4\n"
        "clock +3600\n"
        "clock -86400\n"
        "screenshot out.png\n"
        "pad dpleft\n"
        "pad-axis lefty -0.75\n"
        "quit\n");
    ASSERT_EQ(p.error, "");
    // Twelve lines less the comment and the blank one leave ten commands. The size is asserted
    // because the checks below index into the list.
    ASSERT_EQ(p.commands.size(), 10u);
    EXPECT_EQ(p.commands[7].kind, Kind::Pad);
    EXPECT_EQ(p.commands[7].text, "dpleft");
    EXPECT_EQ(p.commands[8].kind, Kind::PadAxis);
    EXPECT_EQ(p.commands[8].numbers, (std::vector<double>{-0.75}));
    EXPECT_EQ(p.commands[0].kind, Kind::Frames);
    EXPECT_EQ(p.commands[2].text, "**/SortButton");
    EXPECT_EQ(p.commands[3].numbers, (std::vector<double>{0, 0, 1.5, -0.65, 0.4}));
    EXPECT_EQ(p.commands[3].line, 6);
    EXPECT_EQ(p.commands[5].numbers[0], -86400);
}

TEST(ScriptParseTest, ABadLineIsReportedWithItsNumber) {
    // The text in says need only occur somewhere in the message, so the wording around it may
    // change.
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"frames 1\njump 3\n", 2, "unknown command 'jump'"},
        {"frames\n", 1, "takes 1 argument"},
        {"frames 1.5\n", 1, "whole number"},
        {"wait soon\n", 1, "'soon' is not a number"},
        {"wait -1\n", 1, "negative"},
        {"tap 10\n", 1, "takes 2 argument"},
        {"\n\nclock 5\n", 3, "signed"},
        {"tree\n", 1, "takes 1 argument"},
        {"wait nan\n", 1, "not a number"},
        // Numbers beyond what a frame count or a pixel can hold are malformed, not zero frames.
        {"frames 1\nframes 1e17\n", 2, "'1e17' is out of range (at most 1e+15)"},
        {"wait 1e18\n", 1, "'1e18' is out of range (at most 1e+12)"},
        {"tap 1e300 5\n", 1, "'1e300' is out of range"},
        {"drag 1 2 3 4 1e13\n", 1, "'1e13' is out of range (at most 1e+12)"},
        {"clock +1e40\n", 1, "'+1e40' is out of range"},
        {"pad z\n", 1, "unknown pad button 'z'"},
        {"pad\n", 1, "takes 1 argument"},
        {"pad-axis leftx\n", 1, "takes 2 argument"},
        {"pad-axis sideways 0.5\n", 1, "unknown pad axis 'sideways'"},
        {"pad-axis leftx 1.5\n", 1, "'1.5' is out of range (at most 1)"},
    };
    for (const Case& c : cases) {
        auto p = parseScript(c.script);
        EXPECT_EQ(p.errorLine, c.line) << c.script;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        // A failure also drops good commands read before it: in "frames 1\njump 3" the valid first
        // line is not returned.
        EXPECT_TRUE(p.commands.empty());
    }
    // A line of a hundred thousand characters is refused and quoted in part, not echoed whole.
    auto p = parseScript("frames 1\nwait " + std::string(100000, '1') + "\n");
    EXPECT_EQ(p.errorLine, 2);
    EXPECT_NE(p.error.find("longer than 4096 characters"), std::string::npos) << p.error.substr(0, 200);
    // The limit holds for the whole message, so only a short piece of the 100005-character line
    // can be quoted.
    EXPECT_LT(p.error.size(), 200u);
}
