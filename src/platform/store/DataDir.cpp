#include "platform/store/DataDir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "snoutville-stars";

// Relative values are ignored, as the base-directory convention asks: they would move with the
// working folder.
fs::path absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path{};
}

fs::path homeDir() {
    fs::path home = absoluteEnv("HOME");
    if (!home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

fs::path resolveDataDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    fs::path xdg = absoluteEnv("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg / kAppFolder;
    fs::path home = homeDir();
    if (!home.empty()) return home / ".local" / "share" / kAppFolder;
    return {};
}

bool ensureDataDir(const fs::path& dir, std::string* error) {
    if (dir.empty()) {
        setError(error, "no data folder given");
        return false;
    }
    // Walk down from the deepest folder that exists, making each missing one ourselves so that every
    // new folder gets the private mode, whatever the umask.
    fs::path built;
    for (const fs::path& part : dir.lexically_normal()) {
        if (part.empty()) continue;  // trailing separator
        built /= part;
        struct stat st {};
        if (stat(built.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                setError(error, built.string() + " is not a folder");
                return false;
            }
            continue;
        }
        if (mkdir(built.c_str(), 0700) != 0) {
            int err = errno;
            // Someone else made it meanwhile: fine as long as it is a folder.
            if (err == EEXIST && stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            setError(error, "can't create " + built.string() + ": " + std::strerror(err));
            return false;
        }
        if (chmod(built.c_str(), 0700) != 0) {
            setError(error, "can't set the mode of " + built.string() + ": " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

}  // namespace engine
