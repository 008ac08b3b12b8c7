/*
 * Turns colour text into a colour: text starting with # goes to the hex parser as it stands, and
 * anything else is lower-cased and looked up by name, with white for no match.
 */
#include "rules/Pallet.hpp"

#include <cctype>
#include <string>

namespace Tumblepaw {

namespace {

struct Named {
    const char* name;
    const char* hex;
};

// The basic HTML colour names and a few common ones beside them.
const Named kNamed[] = {
    {"black", "#000000"},   {"silver", "#C0C0C0"},    {"gray", "#808080"},    {"grey", "#808080"},
    {"white", "#FFFFFF"},   {"maroon", "#800000"},    {"red", "#FF0000"},     {"purple", "#800080"},
    {"fuchsia", "#FF00FF"}, {"magenta", "#FF00FF"},   {"green", "#008000"},   {"lime", "#00FF00"},
    {"olive", "#808000"},   {"yellow", "#FFFF00"},    {"navy", "#000080"},    {"blue", "#0000FF"},
    {"teal", "#008080"},    {"aqua", "#00FFFF"},      {"cyan", "#00FFFF"},    {"orange", "#FFA500"},
    {"brown", "#A52A2A"},   {"lightblue", "#ADD8E6"}, {"darkblue", "#00008B"}};

}  // namespace

engine::Color Pallet::toColor(std::string_view c) {
    std::string text(c);
    if (!text.empty() && text[0] == '#') return engine::Color::fromHex(text.c_str());
    // The table's names are lower case, so "Red" matches as "red". tolower is undefined for most
    // negative values, hence the step through unsigned char.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const Named& n : kNamed) {
        if (text == n.name) return engine::Color::fromHex(n.hex);
    }
    return engine::Color::white();
}

}  // namespace Tumblepaw
