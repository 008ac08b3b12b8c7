#pragma once
#include <string>

namespace engine {

// What the game may ask of the device: its language and the screen's safe area.
class Device {
public:
    // The language as a lower-case code with an optional region ("en", "ja", "ko", "zh-hans",
    // "zh-hant", "zh-tw"...): the --lang override, else the system's preferred locale.
    static std::string language();
    static void setLanguageOverride(std::string code) { override_ = std::move(code); }
    static bool languageOverridden() { return !override_.empty(); }

private:
    static inline std::string override_;
};

}  // namespace engine
