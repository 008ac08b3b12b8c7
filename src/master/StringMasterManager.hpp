#pragma once
#include <concepts>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/LangType.hpp"
#include "master/StringMaster.hpp"

// The localised string table ("Masters/csv/StringMaster") and its small markup: "<br>" is a line
// feed, "<c>" a comma (cells cannot hold one), "[p1]", "[p2]"... the arguments.
class StringMasterManager {
public:
    // A language as the device reports it ("ko", "zh-hant", "ja-JP"), told apart from a
    // column code like "korean".
    struct DeviceLanguage {
        std::string code;
    };

    // One language the table holds: its column code, the saved choice and its own name for
    // itself (what the settings list shows).
    struct Language {
        const char* code;
        Tumblepaw::LangType type;
        const char* nativeName;
    };
    static const std::vector<Language>& languages();
    static const Language* languageOf(Tumblepaw::LangType type);
    static const Language* languageOf(std::string_view code);

    static inline std::vector<StringMaster> masterList;
    // A column code of languages() ("en", "ja", "korean", "taiwan", "china", "fr", "de", "es",
    // "it", "pt-BR"); absent until a language is set.
    static inline std::optional<std::string> language;

    static void load();
    static void setLanguageAuto();
    static void setLanguage(const DeviceLanguage& lg);
    static void setLanguage(std::string lg);
    static const std::optional<std::string>& getLang() { return language; }
    // The column code for a device language.
    static std::string toLanguageCode(std::string_view deviceLanguage);
    // The row's text for a column code; any other code, or none, reads English. A cell that is
    // missing or empty in another language reads English too, with one warning per key.
    static const std::optional<std::string>& getValue(const StringMaster& master,
                                                      const std::optional<std::string>& lang);
    // The current language's text for a key before its markup is expanded, if the key exists.
    static const std::optional<std::string>* rawValue(std::string_view key);

    // The expanded text of the first row with this key, or the empty text.
    static std::string get(std::string_view key, const std::vector<std::string>& args);
    static std::string get(std::string_view key) { return get(key, std::vector<std::string>{}); }
    template <class S>
    requires std::convertible_to<const S&, std::string_view>
    static std::string get(std::string_view key, const S& arg) {
        return get(key, std::vector<std::string>{std::string(std::string_view(arg))});
    }

    static std::string convert(std::string_view value, const std::vector<std::string>& args);
    template <class S>
    requires std::convertible_to<const S&, std::string_view>
    static std::string convert(std::string_view value, const S& arg) {
        return convert(value, std::vector<std::string>{std::string(std::string_view(arg))});
    }

private:
    // Keys already warned about for a missing translation (one warning each per load).
    static std::set<std::string, std::less<>>& warned();
};
