#include "platform/log/Log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::log {

namespace {
// The log rotates at this size, keeping this many older files beside it (snoutville.1.log, ...).
constexpr size_t kMaxLogBytes = 1024 * 1024;
constexpr size_t kKeptLogs = 3;

std::vector<std::string>* g_capture = nullptr;

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!g_capture) return;
        std::string level = msg.level == spdlog::level::warn    ? "warning"
                            : msg.level == spdlog::level::err   ? "error"
                            : msg.level == spdlog::level::debug ? "debug"
                                                                : "info";
        g_capture->push_back(level + ": " + std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

// The log names the data folder and what went wrong with it: owner only, like the store. spdlog
// would create it with the umask's mode.
void makePrivateFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // the sink reports it
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) fchmod(fd, 0600);
    ::close(fd);
}

std::shared_ptr<CaptureSink> captureSink() {
    static auto s = std::make_shared<CaptureSink>();
    return s;
}
}  // namespace

void init(const std::string& dataDir, bool quiet) {
    const char* wanted = std::getenv("SNOUTVILLE_LOG");
    const auto least = wanted && std::string(wanted) == "debug" ? spdlog::level::debug : spdlog::level::info;
    std::vector<spdlog::sink_ptr> sinks;
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    err->set_level(quiet ? spdlog::level::warn : least);
    sinks.push_back(err);
    if (!dataDir.empty()) {
        std::string file = dataDir + "/snoutville.log";
        makePrivateFile(file);
        try {
            // A file opened after a rotation is made private too: spdlog would give it the umask.
            spdlog::file_event_handlers events;
            events.after_open = [](const spdlog::filename_t&, std::FILE* f) {
                if (f) fchmod(fileno(f), 0600);
            };
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, kMaxLogBytes,
                                                                                   kKeptLogs, false, events));
        } catch (const spdlog::spdlog_ex& e) {
            err->log(spdlog::details::log_msg("", spdlog::level::err,
                                              std::string("can't open the log file: ") + e.what()));
        }
    }
    sinks.push_back(captureSink());
    auto logger = std::make_shared<spdlog::logger>("snoutville", sinks.begin(), sinks.end());
    logger->set_level(least);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
    // Every line goes out as it is logged: a session that is killed keeps its log to the end.
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

void captureInto(std::vector<std::string>* sink) {
    if (sink && spdlog::default_logger()->sinks().back() != captureSink())
        spdlog::default_logger()->sinks().push_back(captureSink());
    g_capture = sink;
}

}  // namespace engine::log
