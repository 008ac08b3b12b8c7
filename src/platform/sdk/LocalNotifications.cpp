/*
 * The scheduled notifications live in a static list that is mirrored to a JSON file. init() fills
 * the list through load(); schedule() and cancelAll() change it and call save(), which rewrites
 * the whole file through AtomicFile. While a Batch exists, save() only marks the list as unsaved,
 * and the end of the outermost Batch does the writing. load() touches none of the shared state, so
 * describeScheduledNotifications can list a folder without init().
 */
#include "platform/sdk/LocalNotifications.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/store/AtomicFile.hpp"

namespace engine {

using Json = nlohmann::json;

namespace {

std::string filePath(const std::string& dataDir) {
    return dataDir + "/" + std::string(LocalNotifications::FILE_NAME);
}

const char* kindName(DateTime::Kind k) {
    switch (k) {
        case DateTime::Kind::Utc:
            return "utc";
        case DateTime::Kind::Unspecified:
            return "unspecified";
        case DateTime::Kind::Local:
            break;
    }
    return "local";
}

// The reverse of kindName; a name it doesn't know is read as local time.
DateTime::Kind kindFromName(const std::string& s) {
    if (s == "utc") return DateTime::Kind::Utc;
    if (s == "unspecified") return DateTime::Kind::Unspecified;
    return DateTime::Kind::Local;
}

Json toJson(const LocalNotification& n) {
    const auto& c = n.accentColor;
    // "at" is there for people reading the file. fromJson ignores it and restores the time from
    // "ticks" and "kind", so editing "at" changes nothing.
    return {{"id", n.id},
            {"fireTime", {{"ticks", n.fireTime.ticks}, {"kind", kindName(n.fireTime.kind)}}},
            {"at", toIsoLocal(n.fireTime)},
            {"title", n.title},
            {"body", n.body},
            {"channel", n.channel},
            {"accentColor", {c.r, c.g, c.b, c.a}},
            {"sound", n.sound},
            {"vibration", n.vibration},
            {"lights", n.lights},
            {"largeIcon", n.largeIcon},
            {"customSound", n.customSound},
            {"actions", n.actions}};
}

// Throws the library's exceptions on a member of the wrong type; the caller rejects the file.
LocalNotification fromJson(const Json& j) {
    // Only "id" and "fireTime" with its "ticks" are required, since at() throws when they are
    // missing. The other members fall back to defaults when absent, but a wrong type still throws.
    LocalNotification n;
    n.id = j.at("id").get<int32_t>();
    const Json& t = j.at("fireTime");
    // Keeps a damaged or hand-edited value within the range DateTime can hold.
    n.fireTime.ticks = std::clamp<int64_t>(t.at("ticks").get<int64_t>(), 0, DateTime::kMaxTicks);
    n.fireTime.kind = kindFromName(t.value("kind", std::string("local")));
    n.title = j.value("title", std::string());
    n.body = j.value("body", std::string());
    n.channel = j.value("channel", std::string(LocalNotification::DEFAULT_CHANNEL));
    if (j.contains("accentColor")) {
        auto c = j.at("accentColor").get<std::vector<uint8_t>>();
        if (c.size() != 4) throw std::out_of_range("accentColor needs four components");
        n.accentColor = {c[0], c[1], c[2], c[3]};
    }
    n.sound = j.value("sound", true);
    n.vibration = j.value("vibration", true);
    n.lights = j.value("lights", true);
    n.largeIcon = j.value("largeIcon", std::string());
    n.customSound = j.value("customSound", std::string());
    n.actions = j.value("actions", std::vector<std::string>{});
    return n;
}

}  // namespace

bool LocalNotifications::load(const std::string& dataDir, std::vector<LocalNotification>& out,
                              std::string* error) {
    out.clear();
    std::string path = filePath(dataDir);
    std::error_code ec;
    // Also a folder that can't exist (a path under a file): nothing was ever scheduled there.
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // `ec` is set when the status check itself failed; otherwise the reason is the one left by
        // opening the file.
        if (error) *error = ec ? ec.message() : std::string(std::strerror(errno));
        return false;
    }
    try {
        Json j = Json::parse(in);
        for (const Json& item : j.at("notifications")) out.push_back(fromJson(item));
        return true;
    } catch (const std::exception& e) {
        // One bad entry rejects the whole file. Entries read before it are dropped, so the caller
        // gets the full set or an empty one.
        out.clear();
        if (error) *error = e.what();
        return false;
    }
}

void LocalNotifications::init(const std::string& dataDir) {
    dataDir_ = dataDir;
    failing_ = false;
    unsaved_ = false;
    scheduled_.clear();
    if (dataDir_.empty()) return;
    std::string error;
    if (!load(dataDir_, scheduled_, &error))
        log::warning("can't read {}, starting with no notifications: {}", filePath(dataDir_), error);
}

void LocalNotifications::shutdown() {
    // The empty folder name is what stops saving: a later change finds it in save() and stays in
    // memory.
    dataDir_.clear();
    unsaved_ = false;
    scheduled_.clear();
    failing_ = false;
}

void LocalNotifications::schedule(const LocalNotification& n) {
    auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                             [&](const LocalNotification& s) { return s.id == n.id; });
    // The replacement goes to the end, not into the old slot: with ids 1, 2, 3, scheduling 1 again
    // gives 2, 3, 1.
    if (same != scheduled_.end()) scheduled_.erase(same);
    scheduled_.push_back(n);
    save();
}

void LocalNotifications::cancelAll() {
    scheduled_.clear();
    save();
}

LocalNotifications::Batch::~Batch() {
    // The count drops first, so that save() sees zero and writes instead of deferring again. With
    // nested batches, going from 2 to 1 writes nothing and going from 1 to 0 writes once, if
    // something changed.
    if (--batchDepth_ == 0 && unsaved_) save();
}

void LocalNotifications::save() {
    // Tested before the batch depth, so a memory-only set is never marked as unsaved.
    if (dataDir_.empty()) return;
    if (batchDepth_ > 0) {
        unsaved_ = true;
        return;
    }
    unsaved_ = false;
    Json list = Json::array();
    for (const LocalNotification& n : scheduled_) list.push_back(toJson(n));
    // The replace handler swaps broken UTF-8 for a replacement character where dump would
    // otherwise throw. That matters because save() also runs from Batch's destructor, where an
    // escaping exception would end the program.
    std::string text =
        Json{{"notifications", list}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    if (AtomicFile::write(filePath(dataDir_), text, &error)) {
        failing_ = false;
        return;
    }
    // Only the first of a run of failures is logged; a successful write clears the flag, so a
    // later failure is reported again.
    if (!failing_) log::error("can't save notifications to {}: {}", filePath(dataDir_), error);
    failing_ = true;
}

std::string describeScheduledNotifications(const std::string& dataDir) {
    std::vector<LocalNotification> list;
    std::string error;
    if (!LocalNotifications::load(dataDir, list, &error))
        return "can't read " + filePath(dataDir) + ": " + error + "\n";
    if (list.empty()) return "No notifications are scheduled.\n";
    DateTime now = Clock::now();
    std::ostringstream out;
    out << list.size() << (list.size() == 1 ? " notification is" : " notifications are") << " scheduled:\n";
    for (const LocalNotification& n : list) {
        std::string body = n.body;
        // Line breaks in the body would break the rule of one notification a line.
        std::replace(body.begin(), body.end(), '\n', ' ');
        out << "#" << n.id << "  " << toIsoLocal(n.fireTime) << "  [" << n.channel << "]  " << n.title << ": "
            << body;
        // A fire time exactly equal to the current one already counts as due.
        if (n.fireTime.ticks <= now.ticks) out << "  (due)";
        out << "\n";
    }
    return out.str();
}

}  // namespace engine
