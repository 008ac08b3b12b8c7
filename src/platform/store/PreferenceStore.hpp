#pragma once
#include <string>

namespace engine {

// Key-value preference store. (Placeholder until the SQLite store lands.)
class PreferenceStore {
public:
    static PreferenceStore& instance();
    // Opens the store file in the data folder; an empty folder means in memory only.
    bool open(const std::string& dataDir);
    void close();
    // Commits the writes made during this frame.
    void commitFrame();
};

}  // namespace engine
