#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/time/Clock.hpp"

namespace engine {

// "2026-12-23T09:30:00": the local date-time to the second, as event and notification files show it.
std::string toIsoLocal(DateTime t);

// The analytics sink. There is no collector behind it: each event becomes one JSON line in
// `analytics.jsonl` of the data folder, {"time", "event", "params"}, so runs can be inspected.
class Analytics {
public:
    using Value = std::variant<std::string, int64_t, double>;
    struct Param {
        std::string name;
        Value value;
    };

    // The standard content-selection event and its parameters.
    static constexpr std::string_view SELECT_CONTENT = "select_content";
    static constexpr std::string_view PARAM_CONTENT_TYPE = "content_type";
    static constexpr std::string_view PARAM_ITEM_ID = "item_id";
    static constexpr std::string_view PARAM_VALUE = "value";
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    // Where events go from now on; an empty folder keeps them nowhere.
    static void init(const std::string& dataDir);
    // Closes the file; events are dropped until the next init().
    static void shutdown();

    // Appends one line. A file that can't be written is reported once, until a write succeeds.
    static void logEvent(std::string_view name, const std::vector<Param>& params = {});

private:
    static bool open();

    static inline std::string path_;
    static inline std::FILE* file_ = nullptr;
    static inline bool failing_ = false;
};

}  // namespace engine
