/*
 * The language comes from the first source that names one: the override, SDL's first preferred
 * locale, the locale environment variables, then plain "en". All but that last default pass
 * through normalise, so callers see one spelling whatever the source.
 */
#include "platform/sdk/Device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

static std::string normalise(std::string code) {
    std::replace(code.begin(), code.end(), '_', '-');
    // With the other steps, "en_US.UTF-8" ends up as "en-us".
    if (auto dot = code.find('.'); dot != std::string::npos) code.resize(dot);  // "en_US.UTF-8"
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

std::string Device::language() {
    if (!override_.empty()) return normalise(override_);
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code;
        // SDL ends its list with a null language, so an empty list is caught here.
        if (locales[0].language) {
            code = locales[0].language;
            if (locales[0].country) code += std::string("-") + locales[0].country;
        }
        // The strings belong to this block; `code` already holds copies.
        SDL_free(locales);
        if (!code.empty()) return normalise(code);
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v && std::string(v) != "C" && std::string(v) != "POSIX")
            return normalise(v);
    return "en";
}

}  // namespace engine
