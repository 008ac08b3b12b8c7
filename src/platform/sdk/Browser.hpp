#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens addresses in the system browser. Only web addresses the game ships are ever handed to
// the system: every http(s) text of the settings resource, plus those the game allows from its
// own settings-built values. Everything asked for is recorded and logged; headless engines,
// runs without an engine and record-only mode open nothing.
class Browser {
public:
    // True when the address went to the system browser.
    static bool openURL(std::string_view url);

    // Opens a page the game ships (a path inside the assets folder) with the desktop's opener.
    // Recorded like an address, as its file:// address; false when it isn't there.
    static bool openAsset(std::string_view assetPath);
    // The file:// address of an absolute path, unsafe bytes percent-encoded.
    static std::string fileAddress(const std::string& absolutePath);

    // Lets an exact web address through (non-web addresses are never allowed).
    static void allow(std::string_view url);
    // Whether `url` would go to the system: a web address on the allowed list.
    static bool isAllowed(std::string_view url);
    static bool isWebAddress(std::string_view url);

    // Record-only from now on (tests, scripted runs), or back to opening in a window.
    static void setRecordOnly(bool on) { recordOnly_ = on; }

    static const std::vector<std::string>& history() { return history_; }
    static void clearHistory() { history_.clear(); }
    // Forgets the allowed list; the settings are read again on the next check.
    static void reset();

    static constexpr size_t HISTORY_LIMIT = 64;

private:
    static void loadSettings();
    static inline bool settingsRead_ = false;
    static inline bool recordOnly_ = false;
    static inline std::vector<std::string> allowed_;
    static inline std::vector<std::string> history_;
};

}  // namespace engine
