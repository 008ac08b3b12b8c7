#include "services/ShareWrapper.hpp"

#include "core/AppDefine.hpp"
#include "platform/sdk/ShareSheet.hpp"

namespace Tumblepaw {

std::string ShareWrapper::makeMessage(std::string_view message) {
    // Only what is true on the desktop: the game's name and its own page.
    std::string text = std::string(message) + "\n[App]" + AppDefine::APP_TITLE;
    if (!AppDefine::HOMEPAGE_URL().empty()) text += "\n" + AppDefine::HOMEPAGE_URL();
    return text;
}

void ShareWrapper::share(std::string_view message) {
    engine::ShareSheet::open(makeMessage(message), "");
}

void ShareWrapper::share(std::string_view message, std::string_view imagepath) {
    engine::ShareSheet::open(makeMessage(message), "", imagepath);
}

}  // namespace Tumblepaw
