#include "platform/store/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// The system may take fewer bytes than offered, so the loop goes on from where it stopped: 4 of 10
// written leaves 6. An interrupted call is simply repeated.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// mkstemp's file is 0600 whatever the umask.
int makeTemp(const std::filesystem::path& file, std::string& tmp) {
    // Beside the target, because a rename can't cross file systems. mkstemp writes the chosen name
    // into `tmp`.
    tmp = file.string() + ".XXXXXX";
    return ::mkstemp(tmp.data());
}

// Also called after a failed write, so the descriptor is closed either way. `err` keeps the first
// failure's code, which the later close and unlink could overwrite in errno.
bool finish(int fd, const std::string& tmp, const std::filesystem::path& file, bool ok, int err,
            std::string* error) {
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        if (error) *error = std::strerror(err ? err : EIO);
        return false;
    }
    // The rename itself lives in the folder: sync it too, or a power loss may undo it.
    std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder isn't an error: the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
}  // namespace

bool AtomicFile::write(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    // Only a file of our own is replaced: never a device, a pipe or a folder, and never whatever a
    // symbolic link points at (nor the link itself, which someone else put there).
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = S_ISLNK(st.st_mode) ? "it is a symbolic link, not a file" : "it is not a regular file";
        return false;
    }
    std::string tmp;
    int fd = makeTemp(file, tmp);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
    return finish(fd, tmp, file, ok, ok ? 0 : errno, error);
}

}  // namespace engine
