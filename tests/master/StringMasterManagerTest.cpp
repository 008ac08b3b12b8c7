/*
 * Checks the text table from file to finished string. The fixture writes a small table and loads
 * it; a lookup then takes the first row with the key, picks the column of the current language,
 * falls back to English where that cell is missing, and expands line breaks, commas and arguments.
 * The language and the rows are static state, so tests that set them must put them back. Tests of
 * language choice and markup need no table and run without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "master/MasterTestAssets.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Device.hpp"

namespace {

class StringMasterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each row has a purpose. LEVEL ends after the French cell, 8 cells against 12 columns,
        // and must load all the same. EMPTY_JA has empty cells in several languages, and the
        // second HELLO must never be shown. The note column sits between the languages, so columns
        // have to be found by name.
        assets.write("StringMaster",
                     "key,en,ja,korean,taiwan,china,note,fr,de,es,it,pt-BR\n"
                     "HELLO,Hello,こんにちは,안녕하세요,你好,妳好,x,Bonjour,Hallo,Hola,Ciao,Olá\n"
                     "LEVEL,Lv.[p1]<br>Next [p2],レベル[p1]<br>次 [p2],레벨[p1]<br>다음 "
                     "[p2],等级[p1]<br>下一个 [p2],等級[p1]<br>下一個 [p2],x,Niv.[p1]<br>Suivant [p2]\n"
                     "EMPTY_JA,Only English,,영어만,仅英语,僅英語,x,,Nur Englisch,,,\n"
                     "HELLO,Second,二番目,두번째,第二,第二,x,Deuxième,Zweite,Segundo,Secondo,Segundo\n");
        StringMasterManager::load();
    }
    // Clears the language as well as the rows, because a later test expects that none is set yet.
    void TearDown() override {
        StringMasterManager::masterList.clear();
        StringMasterManager::language.reset();
        engine::Device::setLanguageOverride("");
    }
    MasterTestAssets assets;
};

// Case does not matter, and "_" works like "-". Codes are compared part by part, not by prefix:
// "kok" is not Korean and gives English. For Chinese the script outranks the region, so
// "zh-hans-hk" goes to "taiwan" and "zh-hant-cn" to "china"; plain "zh" names neither and gives
// English.
TEST(StringMasterLanguageTest, DeviceLanguagesPickTheirColumn) {
    struct Case {
        const char* device;
        const char* column;
    };
    for (const Case& c : {Case{"en", "en"},
                          {"en-us", "en"},
                          {"fr", "fr"},
                          {"fr-ca", "fr"},
                          {"de-de", "de"},
                          {"es-mx", "es"},
                          {"it", "it"},
                          {"pt-br", "pt-BR"},
                          {"pt-pt", "pt-BR"},
                          {"pt-BR", "pt-BR"},
                          {"nl", "en"},
                          {"ja", "ja"},
                          {"ja-jp", "ja"},
                          {"ko", "korean"},
                          {"ko-kr", "korean"},
                          // Simplified goes to "taiwan", Traditional to "china".
                          {"zh-hans", "taiwan"},
                          {"zh-cn", "taiwan"},
                          {"zh-sg", "taiwan"},
                          {"zh-hans-hk", "taiwan"},
                          {"zh-hant", "china"},
                          {"zh-tw", "china"},
                          {"zh-hk", "china"},
                          {"zh-hant-cn", "china"},
                          {"zh_TW", "china"},
                          {"zh", "en"},
                          {"", "en"},
                          {"kok", "en"}}) {
        SCOPED_TRACE(c.device);
        // The DeviceLanguage type marks a code that still has to be mapped to a column. A plain
        // string, as in the tests below, names the column directly.
        StringMasterManager::setLanguage(StringMasterManager::DeviceLanguage{c.device});
        EXPECT_EQ(StringMasterManager::getLang(), c.column);
    }
    StringMasterManager::language.reset();
}

TEST_F(StringMasterManagerTest, LooksUpTheFirstRowInTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* hello;
    };
    // The texts differ in every column, so a wrong column shows at once. "nl" has no column and
    // reads English.
    for (const Case& c : {Case{"en", "Hello"},
                          {"ja", "こんにちは"},
                          {"korean", "안녕하세요"},
                          {"taiwan", "你好"},
                          {"china", "妳好"},
                          {"fr", "Bonjour"},
                          {"de", "Hallo"},
                          {"es", "Hola"},
                          {"it", "Ciao"},
                          {"pt-BR", "Olá"},
                          {"nl", "Hello"}}) {
        SCOPED_TRACE(c.language);
        StringMasterManager::setLanguage(std::string(c.language));
        EXPECT_EQ(StringMasterManager::get("HELLO"), c.hello);
    }
}

// With no language set, getLang() is empty but lookups still work in English. The automatic choice
// then takes the device's "ko_KR" through the same mapping to "korean".
TEST_F(StringMasterManagerTest, EnglishUntilALanguageIsSetAndFromTheDevice) {
    EXPECT_FALSE(StringMasterManager::getLang());
    EXPECT_EQ(StringMasterManager::get("HELLO"), "Hello");
    engine::Device::setLanguageOverride("ko_KR");
    StringMasterManager::setLanguageAuto();
    EXPECT_EQ(StringMasterManager::getLang(), "korean");
    EXPECT_EQ(StringMasterManager::get("HELLO"), "안녕하세요");
}

// An unknown key gives empty text, and keys are case-sensitive, so "hello" does not find HELLO. A
// missing cell gives the English text instead and is reported once for each key: EMPTY_JA falls
// back three times, twice in Japanese and once in French, but warns once.
TEST_F(StringMasterManagerTest, MissingKeysGiveEmptyTextAndMissingCellsEnglishWithOneWarning) {
    std::vector<std::string> log;
    engine::log::captureInto(&log);
    StringMasterManager::setLanguage(std::string("ja"));
    EXPECT_EQ(StringMasterManager::get("NO_SUCH_KEY"), "");
    EXPECT_EQ(StringMasterManager::get("hello"), "");
    EXPECT_EQ(StringMasterManager::get("EMPTY_JA"), "Only English");
    EXPECT_EQ(StringMasterManager::get("EMPTY_JA"), "Only English");
    StringMasterManager::setLanguage(std::string("fr"));
    EXPECT_EQ(StringMasterManager::get("EMPTY_JA"), "Only English");
    // The row ends before the later columns.
    StringMasterManager::setLanguage(std::string("it"));
    // The English fallback goes through the same expansion, so the arguments are still filled in.
    EXPECT_EQ(StringMasterManager::get("LEVEL", std::vector<std::string>{"3", "4"}), "Lv.3\nNext 4");
    StringMasterManager::setLanguage(std::string("korean"));
    EXPECT_EQ(StringMasterManager::get("EMPTY_JA"), "영어만");
    StringMasterManager::setLanguage(std::string("de"));
    EXPECT_EQ(StringMasterManager::get("EMPTY_JA"), "Nur Englisch");
    // The log is a local vector here, so capturing has to end before the test returns.
    engine::log::captureInto(nullptr);
    auto warned = [&](std::string_view key) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find("showing English") != std::string::npos && l.find(key) != std::string::npos;
        });
    };
    EXPECT_EQ(warned("EMPTY_JA"), 1);
    EXPECT_EQ(warned("LEVEL"), 1);
}

// Writing the table again overwrites the fixture's file, and the second load() replaces the rows.
// A column absent from the header acts like an empty cell.
TEST_F(StringMasterManagerTest, OlderTablesWithoutTheNewColumnsReadEnglishForThem) {
    assets.write("StringMaster",
                 "key,en,ja,korean,taiwan,china\nHELLO,Hello,こんにちは,안녕하세요,你好,妳好\n");
    StringMasterManager::load();
    StringMasterManager::setLanguage(std::string("de"));
    EXPECT_EQ(StringMasterManager::get("HELLO"), "Hello");
    StringMasterManager::setLanguage(std::string("ja"));
    EXPECT_EQ(StringMasterManager::get("HELLO"), "こんにちは");
}

TEST_F(StringMasterManagerTest, LookupsExpandTheMarkup) {
    EXPECT_EQ(StringMasterManager::get("LEVEL", std::vector<std::string>{"3", "4"}), "Lv.3\nNext 4");
    // A single string fills [p1] only; a placeholder without an argument stays in the text as
    // written.
    EXPECT_EQ(StringMasterManager::get("LEVEL", "3"), "Lv.3\nNext [p2]");
    StringMasterManager::setLanguage(std::string("china"));
    EXPECT_EQ(StringMasterManager::get("LEVEL", std::vector<std::string>{"3", "4"}), "等級3\n下一個 4");
}

// The order of steps decides the result. Markup in the text is expanded first, so "<br>" inside an
// argument stays. Arguments are then filled in from [p1] upwards: "[p1]" with {"[p2]", "two"}
// becomes "[p2]" and then "two", while "[p2]" with {"x", "[p1]"} ends as "[p1]" because that step
// is already over. The closing bracket belongs to the match, so [p1] does not touch [p10].
TEST(StringMasterConvertTest, ExpandsLineBreaksCommasAndArgumentsInOrder) {
    struct Case {
        const char* value;
        std::vector<std::string> args;
        const char* expanded;
    };
    for (const Case& c : {
             Case{"A<c>B", {}, "A,B"},
             {"Lv.[p1]<br>Next [p2]", {"3", "4"}, "Lv.3\nNext 4"},
             {"[p1] and [p1]", {"x"}, "x and x"},
             {"Tap [p1] times", {"2.5"}, "Tap 2.5 times"},
             {"no markup", {"x"}, "no markup"},
             {"[p1][p2]", {"a"}, "a[p2]"},
             // Markup inside an argument stays; a placeholder inside one is filled by a later step.
             {"[p1]", {"<br><c>"}, "<br><c>"},
             {"[p1]", {"[p2]", "two"}, "two"},
             {"[p2]", {"x", "[p1]"}, "[p1]"},
             {"[p10]", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StringMasterManager::convert(c.value, c.args), c.expanded);
    }
    EXPECT_EQ(StringMasterManager::convert("Reach [p1]", "5"), "Reach 5");
}

// The default text comes first and the key second. DOUBLE_MODE is not in the fixture's table, so
// the default comes back instead of the empty text that a direct lookup gives.
TEST_F(StringMasterManagerTest, StringWrapperReadsTheTableAndKeepsTheDefaultForAnUnknownKey) {
    StringMasterManager::setLanguage(std::string("de"));
    EXPECT_EQ(Tumblepaw::StringWrapper::get("Hi", "HELLO"), "Hallo");
    EXPECT_EQ(Tumblepaw::StringWrapper::get("2x MODE", "DOUBLE_MODE"), "2x MODE");
}

}  // namespace
