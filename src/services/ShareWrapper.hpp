#pragma once
#include <string>
#include <string_view>

namespace Tumblepaw {

// Builds the share text (message, app title, both store links) and hands it to the share sheet.
// The player is told whether the text reached the clipboard, which is where a desktop share
// goes.
class ShareWrapper {
public:
    static std::string makeMessage(std::string_view message);
    // True when the text was copied to the clipboard.
    static bool share(std::string_view message);
    static bool share(std::string_view message, std::string_view imagepath);
};

}  // namespace Tumblepaw
