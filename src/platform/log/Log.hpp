#pragma once
#include <spdlog/spdlog.h>

#include <string>

namespace engine::log {

// The debug log: info, warning and error, to stderr and (once a data folder is known) to a file.
// Debug lines (what only a developer needs, such as the simulated phone services' ids) show
// only with SNOUTVILLE_LOG=debug in the environment.
template <class... A>
void debug(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::debug(fmt, std::forward<A>(args)...);
}
template <class... A>
void info(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::info(fmt, std::forward<A>(args)...);
}
template <class... A>
void warning(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::warn(fmt, std::forward<A>(args)...);
}
template <class... A>
void error(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::error(fmt, std::forward<A>(args)...);
}

// Sends the log to stderr and to `dataDir/snoutville.log` (an empty folder: stderr only), each line
// as it is logged; the file rotates at 1 MiB, keeping three older ones.
void init(const std::string& dataDir, bool quiet = false);

// Test hook: every line logged from now on is also appended here ("info: text").
void captureInto(std::vector<std::string>* sink);

}  // namespace engine::log
