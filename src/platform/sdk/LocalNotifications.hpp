#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Clock.hpp"

namespace engine {

// One notification as the app hands it to the system.
struct LocalNotification {
    struct Rgba {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool operator==(const Rgba&) const = default;
    };

    int32_t id = 0;
    DateTime fireTime;
    std::string title;
    std::string body;
    // A channel groups notifications the player can silence together.
    std::string channel = std::string(DEFAULT_CHANNEL);
    Rgba accentColor;
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    std::string largeIcon;
    std::string customSound;  // empty: the system's sound
    std::vector<std::string> actions;

    static constexpr std::string_view DEFAULT_CHANNEL = "default";
    bool operator==(const LocalNotification&) const = default;
};

// The local-notification service of the desktop build. There is no system tray to post to, so the
// scheduled set is the state: kept in `notifications.json` of the data folder, rewritten whole
// (temporary file, then rename) on every change, so it survives a restart and can be listed.
class LocalNotifications {
public:
    static constexpr std::string_view FILE_NAME = "notifications.json";

    // Loads the set saved in `dataDir`; an empty folder keeps the set in memory only.
    static void init(const std::string& dataDir);
    // Forgets the set in memory (not the file) and stops saving until the next init().
    static void shutdown();

    // Adds `n`, replacing any scheduled notification with the same id.
    static void schedule(const LocalNotification& n);
    static void cancelAll();
    // The scheduled set, in order of scheduling.
    static const std::vector<LocalNotification>& list() { return scheduled_; }

    // Holds the file back while several changes are made, then writes it once: each write is
    // synced to disk, and a whole reminder set at once costs one sync instead of one per change.
    class Batch {
    public:
        Batch() { ++batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Reads the set saved in `dataDir`: true when the file is absent (an empty set) or read whole.
    static bool load(const std::string& dataDir, std::vector<LocalNotification>& out, std::string* error);

private:
    static void save();

    static inline std::string dataDir_;
    static inline std::vector<LocalNotification> scheduled_;
    static inline bool failing_ = false;
    static inline int batchDepth_ = 0;
    static inline bool unsaved_ = false;
};

// The listing of the set saved in `dataDir`, one notification a line, for the command line.
// Notifications whose time has passed by the device clock are marked as due.
std::string describeScheduledNotifications(const std::string& dataDir);

}  // namespace engine
