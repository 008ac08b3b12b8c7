#pragma once
#include <string>
#include <string_view>

namespace Tumblepaw {

// Builds the share text (message, app title, both store links) and hands it to the share sheet.
class ShareWrapper {
public:
    static std::string makeMessage(std::string_view message);
    static void share(std::string_view message);
    static void share(std::string_view message, std::string_view imagepath);
};

}  // namespace Tumblepaw
