#pragma once
#include <string>

namespace Tumblepaw {

// The app's texts. The store identifier and the addresses are settings, read once from the
// "settings" resource; a missing or unusable entry falls back to the built-in value.
struct AppDefine {
    static constexpr const char* APP_TITLE = "Snoutville Stars";
    // The privacy statement the game ships, in its assets folder.
    static constexpr const char* PRIVACY_PAGE = "privacy.html";

    // The store identifier of the app.
    static const std::string& BUBDLE();
    // The store's app-details address + "?id=" + BUBDLE + "&hl=ja".
    static const std::string& ANDROID_STORE_URL();
    static const std::string& POLICY_URL();
    // The game's own web page: where reviews and shared links point on the desktop.
    static const std::string& HOMEPAGE_URL();

    // Reads the settings resource again (tests, or after the assets folder changed).
    static void reloadSettings();
};

}  // namespace Tumblepaw
