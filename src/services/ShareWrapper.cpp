/*
 * Puts the game's title and page under a message, opens the share sheet with it and passes on
 * whether the text was copied, after a toast has told the player the same.
 */
#include "services/ShareWrapper.hpp"

#include "core/AppDefine.hpp"
#include "master/StringWrapper.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "ui/Toast.hpp"

namespace Tumblepaw {

namespace {
bool told(bool copied) {
    UIModule::Toast::show(copied ? StringWrapper::get("Copied to the clipboard", "SHARE_COPIED")
                                 : StringWrapper::get("Couldn't reach the clipboard", "SHARE_NOT_COPIED"));
    return copied;
}
}  // namespace

// "Hi" becomes three lines: Hi, [App] with the title, then the page; without a page it ends after
// the title.
std::string ShareWrapper::makeMessage(std::string_view message) {
    // Only what is true on the desktop: the game's name and its own page.
    std::string text = std::string(message) + "\n[App]" + AppDefine::APP_TITLE;
    if (!AppDefine::HOMEPAGE_URL().empty()) text += "\n" + AppDefine::HOMEPAGE_URL();
    return text;
}

bool ShareWrapper::share(std::string_view message) {
    return told(engine::ShareSheet::open(makeMessage(message), ""));
}

bool ShareWrapper::share(std::string_view message, std::string_view imagepath) {
    return told(engine::ShareSheet::open(makeMessage(message), "", imagepath));
}

}  // namespace Tumblepaw
