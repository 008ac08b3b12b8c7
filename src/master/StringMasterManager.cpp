/*
 * Finds localised texts by key and expands their markup. load() fills the shared row list, and the
 * setters store a column code that later lookups use to choose a cell. A lookup goes from get
 * through rawValue, which finds the row, and getValue, which picks the language or falls back to
 * English, to convert, which puts in line feeds, commas and arguments. Before load() no key is
 * found, and before a language is set texts read English.
 */
#include "master/StringMasterManager.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "master/CSVParser.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/Device.hpp"

namespace {

// An empty pattern matches at every position without moving forward, so it is turned away first.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();  // text just inserted is not searched again in this step
    }
}

std::optional<std::string> column(const Tumblepaw::CSVParser::Row& row, std::string_view name) {
    auto it = row.find(name);
    if (it == row.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void StringMasterManager::load() {
    auto text = engine::Resources::loadText("Masters/csv/StringMaster");
    if (!text) engine::log::warning("can't find master table Masters/csv/StringMaster");
    std::vector<StringMaster> list;
    // Rows written before a language column existed end early; their missing cells read English.
    for (const auto& row : Tumblepaw::CSVParser::parse(text.value_or(""), true)) {
        // The values are matched to StringMaster by position, so this order must follow the order
        // of its fields. Swapping two would put one language's text under another without a
        // compile error.
        list.push_back({column(row, "key"), column(row, "en"), column(row, "ja"), column(row, "korean"),
                        column(row, "taiwan"), column(row, "china"), column(row, "fr"), column(row, "de"),
                        column(row, "es"), column(row, "it"), column(row, "pt-BR")});
    }
    // Frees the old rows, so pointers and references handed out by rawValue and getValue must not
    // be kept across a load.
    masterList = std::move(list);
    // Lets gaps that remain in the new table be reported again.
    warned().clear();
}

const std::vector<StringMasterManager::Language>& StringMasterManager::languages() {
    using Tumblepaw::LangType;
    // Built on first use and never changed, so the pointers returned by languageOf stay valid. The
    // codes must match the strings that getValue compares against, or a language would silently
    // show English.
    static const std::vector<Language> all = {
        {"en", LangType::ENGLISH, "English"},
        {"ja", LangType::JAPANESE, "日本語"},
        {"korean", LangType::KOREAN, "한국어"},
        {"taiwan", LangType::CHINESE_SIMPLIFIED, "简体中文"},
        {"china", LangType::CHINESE_TRADITIONAL, "繁體中文"},
        {"fr", LangType::FRENCH, "Français"},
        {"de", LangType::GERMAN, "Deutsch"},
        {"es", LangType::SPANISH, "Español"},
        {"it", LangType::ITALIAN, "Italiano"},
        {"pt-BR", LangType::PORTUGUESE_BR, "Português (Brasil)"},
    };
    return all;
}

const StringMasterManager::Language* StringMasterManager::languageOf(Tumblepaw::LangType type) {
    for (const Language& l : languages())
        if (l.type == type) return &l;
    return nullptr;
}

const StringMasterManager::Language* StringMasterManager::languageOf(std::string_view code) {
    for (const Language& l : languages())
        if (code == l.code) return &l;
    return nullptr;
}

std::set<std::string, std::less<>>& StringMasterManager::warned() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

void StringMasterManager::setLanguageAuto() {
    setLanguage(DeviceLanguage{engine::Device::language()});
}

void StringMasterManager::setLanguage(const DeviceLanguage& lg) {
    language = toLanguageCode(lg.code);
}

// Stores the code unchecked; a device code such as "ko" passed here matches no column and reads
// English, whereas the DeviceLanguage overload converts it first.
void StringMasterManager::setLanguage(std::string lg) {
    language = std::move(lg);
}

// Normalises the code and splits it into tags, so "zh_TW" becomes "zh" and "tw" and gives "china".
// The first tag decides every language except Chinese.
std::string StringMasterManager::toLanguageCode(std::string_view deviceLanguage) {
    std::string code(deviceLanguage);
    std::replace(code.begin(), code.end(), '_', '-');
    // Taking unsigned char matters: std::tolower has undefined behaviour for negative values other
    // than EOF.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<std::string> tags;
    for (size_t start = 0;;) {
        size_t dash = code.find('-', start);
        tags.push_back(code.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // The loop above adds a tag before it can stop, so front() exists even for an empty code,
    // which ends up as "en".
    const std::string& lang = tags.front();
    if (lang == "ko") return "korean";
    if (lang == "ja") return "ja";
    for (const char* latin : {"fr", "de", "es", "it"})
        if (lang == latin) return latin;
    // Brazilian is the one Portuguese the table holds; it reads better than English anywhere.
    if (lang == "pt") return "pt-BR";
    if (lang != "zh") return "en";
    // The script decides; without one, the region stands for the script its readers use.
    // Chinese with neither reads English, as there is no telling which text fits.
    auto has = [&](std::initializer_list<std::string_view> any) {
        // Skips the language tag itself and accepts a match in any later position.
        return std::any_of(tags.begin() + 1, tags.end(), [&](const std::string& t) {
            return std::find(any.begin(), any.end(), t) != any.end();
        });
    };
    // Scripts are tested before regions, so "zh-Hant-CN" gives "china" although its region alone
    // would give "taiwan".
    if (has({"hant"})) return "china";
    if (has({"hans"})) return "taiwan";
    if (has({"tw", "hk", "mo"})) return "china";
    if (has({"cn", "sg", "my"})) return "taiwan";
    return "en";
}

const std::optional<std::string>& StringMasterManager::getValue(const StringMaster& master,
                                                                const std::optional<std::string>& lang) {
    const std::optional<std::string>* cell = &master.en;
    if (lang == "ja") cell = &master.ja;
    if (lang == "korean") cell = &master.korean;
    if (lang == "taiwan") cell = &master.taiwan;
    if (lang == "china") cell = &master.china;
    if (lang == "fr") cell = &master.fr;
    if (lang == "de") cell = &master.de;
    if (lang == "es") cell = &master.es;
    if (lang == "it") cell = &master.it;
    if (lang == "pt-BR") cell = &master.ptBR;
    // English is returned as it is, even if absent or empty. Past this line another column was
    // chosen, so lang holds a value and *lang below is valid.
    if (cell == &master.en || (*cell && !(*cell)->empty())) return *cell;
    // A text not yet translated: English beats a blank label.
    const std::string key = master.key.value_or("");
    // The set holds keys only, so a key missing in two languages is reported once, for whichever
    // is asked for first.
    if (warned().insert(key).second) engine::log::warning("no {} text for {}; showing English", *lang, key);
    return master.en;
}

// There are two ways to have no text: a null pointer means no row has the key, while a pointer to
// an empty optional means the row lacks both the chosen cell and the English one. Callers must
// test both. The result points into masterList, and the first of duplicate keys wins.
const std::optional<std::string>* StringMasterManager::rawValue(std::string_view key) {
    auto row = std::find_if(masterList.begin(), masterList.end(),
                            [&](const StringMaster& m) { return m.key && *m.key == key; });
    if (row == masterList.end()) return nullptr;
    return &getValue(*row, language);
}

std::string StringMasterManager::get(std::string_view key, const std::vector<std::string>& args) {
    const std::optional<std::string>* value = rawValue(key);
    if (!value || !*value) return "";
    return convert(**value, args);
}

// Markup is expanded before the arguments go in, so "<br>" or "<c>" inside an argument stays as
// written. Arguments are put in one after another, so a "[p2]" inside the first is still replaced
// by the second. With "3" and "5", "[p1]<c>[p2]" becomes "3,5". Placeholders without an argument
// remain in the text.
std::string StringMasterManager::convert(std::string_view value, const std::vector<std::string>& args) {
    std::string s(value);
    replaceAll(s, "<br>", "\n");
    replaceAll(s, "<c>", ",");
    for (size_t i = 1; i <= args.size(); ++i) replaceAll(s, "[p" + std::to_string(i) + "]", args[i - 1]);
    return s;
}
