#include "platform/store/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.hpp"

namespace engine {

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock; the file stays, an empty file costs nothing
    fd_ = -1;
}

bool InstanceLock::acquire(const std::filesystem::path& dataDir, std::string* error) {
    release();
    // No folder, or one we can't write: the game plays in memory and has nothing to guard.
    if (dataDir.empty()) return true;
    std::filesystem::path file = dataDir / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        log::warning("can't open the lock file {} ({}); not guarding against a second game", file.string(),
                     std::strerror(errno));
        return true;
    }
    // flock belongs to the open file: the kernel drops it when the process ends, even by SIGKILL,
    // so a crashed game never leaves the folder locked.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (error) *error = "the game is already running on " + dataDir.string();
            return false;
        }
        log::warning("can't lock {} ({}); not guarding against a second game", file.string(),
                     std::strerror(err));
        return true;
    }
    fd_ = fd;
    return true;
}

}  // namespace engine
