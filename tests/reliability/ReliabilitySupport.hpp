#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunGame.hpp"

extern char** environ;

namespace reliability {

// Starts the game headless with these arguments, its output thrown away, without waiting for it
// (the caller signals and reaps it). -1 when it could not be started.
inline pid_t spawnHeadless(std::vector<std::string> args) {
    args.insert(args.begin(), {SNOUTVILLE_BINARY, "--headless"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A fresh folder per test: the suite runs in parallel.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snoutville-rel-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string{};
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A small tmpfs of our own: root can write to any folder, so read-only and full have to be real.
class Mount {
public:
    Mount(const std::filesystem::path& at, const std::string& options) : at_(at) {
        std::filesystem::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~Mount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    bool remount(bool readOnly) {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

// `save dump` of a data folder, parsed; null JSON when the dump fails.
inline nlohmann::json dumpSave(const std::filesystem::path& dataDir) {
    GameRun r = runGame("--data-dir '" + dataDir.string() + "' save dump");
    if (r.exitCode != 0) return nullptr;
    // The dump is the last thing printed; anything logged comes before its opening brace.
    size_t at = r.output.find("\n{");
    std::string text = r.output.rfind("{", 0) == 0 ? r.output
                       : at == std::string::npos   ? ""
                                                   : r.output.substr(at + 1);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace reliability
