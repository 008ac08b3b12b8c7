#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunGame.hpp"

namespace reliability {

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
