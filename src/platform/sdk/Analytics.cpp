/*
 * Appends game events to a file in the data folder, one JSON object per line. init() only sets the
 * path; the first logEvent() opens the file, and a failed write closes it so that a later event
 * tries again. The failing_ flag spans both steps, so a run of failures is logged once until a
 * write succeeds.
 */
#include "platform/sdk/Analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/log/Log.hpp"

namespace engine {

namespace {
constexpr int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;
// 1969 years of 365 days plus 477 leap days.
constexpr int64_t kDaysFromYearOneToUnixEpoch = 719'162;
}  // namespace

std::string toIsoLocal(DateTime t) {
    // Negative ticks are clamped to the start of year 1.
    int64_t ticks = t.ticks < 0 ? 0 : t.ticks;
    int64_t days = ticks / kTicksPerDay;
    // Whole seconds since midnight; 3661 prints as 01:01:01.
    int64_t secondOfDay = (ticks % kTicksPerDay) / DateTime::kTicksPerSecond;
    std::chrono::year_month_day ymd{
        std::chrono::sys_days{std::chrono::days{days - kDaysFromYearOneToUnixEpoch}}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buf;
}

void Analytics::init(const std::string& dataDir) {
    // Closes any file still open under the previous path.
    shutdown();
    path_ = dataDir.empty() ? std::string() : dataDir + "/" + std::string(FILE_NAME);
    failing_ = false;
}

void Analytics::shutdown() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

bool Analytics::open() {
    if (file_) return true;
    // Private like the rest of the data folder; appended to so earlier runs stay readable.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) file_ = ::fdopen(fd, "a");
    if (file_) return true;
    // Saved first, because close() may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    if (!failing_) log::error("can't write analytics to {}: {}", path_, std::strerror(err));
    failing_ = true;
    return false;
}

void Analytics::logEvent(std::string_view name, const std::vector<Param>& params) {
    // An empty path, before init() or after shutdown(), drops events silently.
    if (path_.empty() || !open()) return;
    nlohmann::json p = nlohmann::json::object();
    // Parameters sharing a name collapse to the last one.
    for (const Param& param : params) std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    nlohmann::json line = {{"time", toIsoLocal(Clock::now())}, {"event", std::string(name)}, {"params", p}};
    // Text from the game may hold broken UTF-8; replace it rather than lose the event.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    // Flushed per event, so a later crash of the game doesn't lose it in the stdio buffer. The
    // flush runs even after a short write.
    ok = std::fflush(file_) == 0 && ok;
    if (ok) {
        failing_ = false;
        return;
    }
    int err = errno;
    if (!failing_) log::error("can't write analytics to {}: {}", path_, std::strerror(err));
    failing_ = true;
    // Reopen on the next event: the disk may have room again by then.
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
