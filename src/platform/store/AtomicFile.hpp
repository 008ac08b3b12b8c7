#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Files the game writes: owner only, and whole or not at all. The new contents go to a temporary
// file beside the target (mode 0600), reach the disk, and are then renamed over it, so a crash or
// a full disk leaves the previous file, never an empty or half-written one. A path that holds
// anything but a regular file (a device, a pipe, a folder, a symbolic link) is refused.
class AtomicFile {
public:
    static bool write(const std::filesystem::path& file, std::string_view bytes, std::string* error);
};

}  // namespace engine
