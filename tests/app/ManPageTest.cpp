/*
 * Checks the manual page against the program itself, so neither can change without the other. The
 * first test takes options, subcommands and language codes from the help output and looks for each
 * in the page; the second compares the SCRIPTS section with the command names compiled into the
 * game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/Script.hpp"
#include "support/RunGame.hpp"

namespace fs = std::filesystem;

namespace {

// The manual page as a reader sees it: groff's escaped dashes read as dashes.
std::string manPage() {
    // A file that can't be opened yields an empty string, which is why the tests assert on
    // emptiness first.
    std::ifstream in(fs::path(SNOUTVILLE_SOURCE_ASSETS).parent_path() / "packaging" / "snoutville.6");
    std::stringstream s;
    s << in.rdbuf();
    return std::regex_replace(s.str(), std::regex(R"(\\-)"), "-");
}

// Returns the heading and its text up to the next .SH line or the end of the page, and an empty
// string if there is no such heading.
std::string section(const std::string& page, const std::string& name) {
    size_t from = page.find("\n.SH " + name + "\n");
    if (from == std::string::npos) return {};
    size_t to = page.find("\n.SH ", from + 1);
    return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Collects the distinct values of one capture group; group 0 is the whole match.
std::set<std::string> matches(const std::string& text, const std::string& pattern, int group = 0) {
    std::set<std::string> out;
    std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[group].str());
    return out;
}

TEST(ManPageTest, EveryOptionSubcommandAndLanguageOfTheHelpIsInTheManual) {
    const std::string page = manPage();
    ASSERT_FALSE(page.empty());
    for (const char* command : {"", "save", "notifications", "bench", "sim"}) {
        GameRun help = runGame(std::string(command) + " --help");
        ASSERT_EQ(help.exitCode, 0) << help.output;
        for (const std::string& option : matches(help.output, R"(--[a-z][a-z-]*)"))
            EXPECT_TRUE(std::regex_search(page, std::regex(option + R"(\b)")))
                << option << " of `snoutville " << command << " --help` is not in the manual";
        // Without the heading, find gives npos; min turns that into the text's length, so substr
        // returns an empty string instead of throwing.
        std::string subcommands =
            help.output.substr(std::min(help.output.size(), help.output.find("Subcommands:")));
        for (const std::string& sub : matches(subcommands, R"(\n  ([a-z]+) )", 1))
            EXPECT_TRUE(std::regex_search(page, std::regex(R"(\n\.BI? "?)" + std::string(command) +
                                                           (*command ? " " : "") + sub + R"(\b)")))
                << "the subcommand " << command << " " << sub << " has no entry in the manual";
    }
    GameRun help = runGame("--help");
    std::smatch langs;
    // The match results point into help.output, so help must stay alive until langs has been read.
    ASSERT_TRUE(std::regex_search(help.output, langs, std::regex(R"(--lang[^(]*\(([^)]*)\))")));
    // Only the 400 characters from the first "--lang" are searched, so a code mentioned further on
    // doesn't count.
    const std::string langEntry = page.substr(page.find("--lang"), 400);
    std::set<std::string> codes = matches(langs[1].str(), R"([a-zA-Z-]+)");
    // Keeps the loop below from passing on an empty or shortened list; adding a language means
    // changing this number.
    EXPECT_EQ(codes.size(), 10u);
    for (const std::string& code : codes)
        EXPECT_TRUE(std::regex_search(langEntry, std::regex(R"(\b)" + code + R"(\s\()")))
            << "--lang " << code << " is not in the manual";
}

TEST(ManPageTest, TheManualDescribesExactlyTheScriptCommands) {
    const std::string scripts = section(manPage(), "SCRIPTS");
    ASSERT_FALSE(scripts.empty());
    std::set<std::string> documented = matches(scripts, R"(\n\.TP\n\.BI? "?([a-z-]+))", 1);
    std::vector<std::string> known = app::scriptCommandNames();
    // Equal sets catch both an undocumented command and an entry for a command that no longer
    // exists.
    EXPECT_EQ(documented, std::set<std::string>(known.begin(), known.end()));
}

}  // namespace
