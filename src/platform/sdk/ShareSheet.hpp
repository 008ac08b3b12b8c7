#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop's share sheet. Nothing leaves the machine: each share becomes one JSON line in
// `shares.jsonl` of the running engine's data folder ({"time", "text", "link", "image"}), one
// log line and an entry of the in-memory history; the text is also put on the clipboard (where
// there is none, as under the dummy video driver, that is logged once).
class ShareSheet {
public:
    struct Share {
        std::string text;
        std::string link;
        std::string imagePath;  // empty: no picture
    };
    static constexpr std::string_view FILE_NAME = "shares.jsonl";
    static constexpr size_t HISTORY_LIMIT = 64;

    // True when the text reached the clipboard.
    static bool open(std::string_view text, std::string_view link, std::string_view imagePath = {});

    // The latest shares, oldest first (at most HISTORY_LIMIT).
    static const std::vector<Share>& history() { return history_; }
    static void clearHistory() { history_.clear(); }

private:
    static inline std::vector<Share> history_;
};

}  // namespace engine
