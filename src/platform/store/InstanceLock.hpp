#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Keeps a second copy of the game from writing the same data folder.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False (with a message) when another running game holds the folder.
    bool acquire(const std::filesystem::path& dataDir, std::string* error = nullptr);

private:
    int fd_ = -1;
};

}  // namespace engine
