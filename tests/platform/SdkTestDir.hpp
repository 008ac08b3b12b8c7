#pragma once
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/time/Clock.hpp"

// A throwaway data folder, removed with everything in it when the test ends.
class SdkTestDir {
public:
    SdkTestDir() {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("snoutville-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir_);
    }
    ~SdkTestDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SdkTestDir(const SdkTestDir&) = delete;
    SdkTestDir& operator=(const SdkTestDir&) = delete;

    std::string path() const { return dir_.string(); }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        std::ifstream in(dir_ / name, std::ios::binary);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // A folder the game can never write to: it would sit below a regular file.
    std::string underAFile() const {
        std::ofstream(dir_ / "plain-file") << "x";
        return (dir_ / "plain-file" / "data").string();
    }

private:
    std::filesystem::path dir_;
};

// A local date-time from its calendar parts.
inline engine::DateTime localDate(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    using namespace std::chrono;
    int64_t days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    int64_t seconds = days * 86400 + h * 3600 + min * 60 + s;
    return {engine::DateTime::kUnixEpochTicks + seconds * engine::DateTime::kTicksPerSecond,
            engine::DateTime::Kind::Local};
}

// An engine with no scene; `dataDir` empty keeps it in memory.
inline engine::EngineOptions bareEngine(std::string dataDir = {}) {
    engine::EngineOptions o;
    o.headless = true;
    o.scene = "";
    o.dataDir = std::move(dataDir);
    return o;
}
