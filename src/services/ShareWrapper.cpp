#include "services/ShareWrapper.hpp"

#include "core/AppDefine.hpp"
#include "platform/sdk/ShareSheet.hpp"

namespace Tumblepaw {

std::string ShareWrapper::makeMessage(std::string_view message) {
    return std::string(message) + "\n[App]" + AppDefine::APP_TITLE + "\n[Android]" +
           AppDefine::ANDROID_STORE_URL() + "\n[iPhone]" + AppDefine::IOS_STORE_URL;
}

void ShareWrapper::share(std::string_view message) {
    engine::ShareSheet::open(makeMessage(message), "");
}

void ShareWrapper::share(std::string_view message, std::string_view imagepath) {
    engine::ShareSheet::open(makeMessage(message), "", imagepath);
}

}  // namespace Tumblepaw
