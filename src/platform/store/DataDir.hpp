#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The folder the game keeps its preferences and log in: `overrideDir` when given, else
// $XDG_DATA_HOME/snoutville-stars, else $HOME/.local/share/snoutville-stars. Empty when none of
// these can be found (the game then runs in memory).
std::filesystem::path resolveDataDir(const std::string& overrideDir);

// Creates `dir` and any missing parents, each new folder private to the user (0700); a folder that
// already exists is left as it is. False, with the reason in `error` when given, if `dir` can't be
// made or is not a folder.
bool ensureDataDir(const std::filesystem::path& dir, std::string* error);

}  // namespace engine
