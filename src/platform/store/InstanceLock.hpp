#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Keeps a second copy of the game from writing the same data folder: an exclusive flock on
// `dataDir/kFileName`, held for the life of the object (or until release).
class InstanceLock {
public:
    static constexpr const char* kFileName = "snoutville.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False, with "the game is already running on <dir>" in `error`, when another running game
    // holds the folder. A folder that is missing or can't take the lock file is not an error: the
    // game then runs in memory and there is nothing to guard (a warning is logged).
    bool acquire(const std::filesystem::path& dataDir, std::string* error = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
