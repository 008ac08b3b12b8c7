/*
 * Every address that is asked for goes into a history, and it is handed to SDL_OpenURL only while
 * an engine with a window runs and record-only mode is off. openURL also demands an exact match in
 * the allowed list, while openAsset builds its own file address from a page found under the
 * resource root. The allowed list fills itself from the settings resource the first time isAllowed
 * runs, allow() extends it, and reset() empties it so that the next check reads the settings
 * again. All of this state is static, so the whole program shares it.
 */
#include "platform/sdk/Browser.hpp"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

namespace {

// Recurses through nested objects and arrays, looking at values but not at object keys. A string
// counts only when the whole of it is an address: a sentence with a link inside contains spaces
// and is passed over.
void collectWebAddresses(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (Browser::isWebAddress(s)) out.push_back(s);
    } else if (j.is_object() || j.is_array()) {
        for (const auto& v : j) collectWebAddresses(v, out);
    }
}

// The address as a log line may show it: control characters become '?'.
std::string printable(std::string_view url) {
    // The cut at 512 bytes bounds the log line, and replacing control characters stops a newline
    // in the address from splitting it.
    std::string out(url.substr(0, 512));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

bool Browser::isWebAddress(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.size() > p.size() && url.substr(0, p.size()) == p; };
    // A control character or space could smuggle a second argument into the opener.
    bool clean = std::none_of(url.begin(), url.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    return clean && (starts("https://") || starts("http://"));
}

void Browser::loadSettings() {
    // Set before the read, so a missing or malformed resource isn't loaded again on every check.
    settingsRead_ = true;
    std::optional<std::string> text = Resources::loadText("settings");
    if (!text) return;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which adds
    // nothing to the list.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_discarded()) collectWebAddresses(doc, allowed_);
}

void Browser::allow(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warning("browser: only web addresses can be allowed");
        return;
    }
    // isAllowed loads the settings first, so an address they already hold isn't added twice.
    if (!isAllowed(url)) allowed_.emplace_back(url);
}

bool Browser::isAllowed(std::string_view url) {
    if (!settingsRead_) loadSettings();
    // The match is byte for byte; a trailing slash or an extra query makes a different address.
    return isWebAddress(url) && std::find(allowed_.begin(), allowed_.end(), url) != allowed_.end();
}

void Browser::reset() {
    settingsRead_ = false;
    recordOnly_ = false;
    allowed_.clear();
    history_.clear();
}

std::string Browser::fileAddress(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        // The byte is unsigned because isalnum is undefined for negative values. Slashes stay, to
        // keep the path's structure; a space (0x20) becomes "%20" from hex[2] and hex[0].
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Browser::openAsset(std::string_view assetPath) {
    std::error_code ec;
    std::filesystem::path file;
    // A path refused here leaves `file` empty, which the next test treats like a missing page.
    if (Resources::isSafePath(assetPath)) file = std::filesystem::absolute(Resources::root() / assetPath, ec);
    if (file.empty() || ec || !std::filesystem::is_regular_file(file, ec)) {
        log::warning("browser: the page {} is not in the game's assets", printable(assetPath));
        return false;
    }
    std::string address = fileAddress(file.lexically_normal().string());
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.push_back(address);
    Engine* engine = Engine::current();
    if (!engine || engine->options().headless || recordOnly_) {
        log::info("OPEN PAGE (recorded): {}", printable(address));
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        log::warning("can't open {}: {}", address, SDL_GetError());
        return false;
    }
    log::info("OPEN PAGE: {}", address);
    return true;
}

bool Browser::openURL(std::string_view url) {
    // Drops the oldest entry at the limit. Recording comes before the checks, so refused addresses
    // appear in the history too.
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.emplace_back(url);
    Engine* engine = Engine::current();
    const bool window = engine && !engine->options().headless && !recordOnly_;
    if (!isAllowed(url)) {
        log::info("OPEN URL (not opened, no handler here): {}", printable(url));
        return false;
    }
    if (!window) {
        log::info("OPEN URL (recorded): {}", printable(url));
        return false;
    }
    // A string_view need not end in a null, and SDL needs a C string.
    std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        log::warning("can't open {}: {}", address, SDL_GetError());
        return false;
    }
    log::info("OPEN URL: {}", address);
    return true;
}

}  // namespace engine
