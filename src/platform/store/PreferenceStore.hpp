#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace engine {

// Key-value preference store: int, float and text values by text key, kept in one SQLite file.
//
// The in-memory map answers every read; writes are buffered and committed together, once per frame
// (commitFrame) or at once (flush). The store never stops the game: a file that can't be opened or
// written is reported once in the log, the store keeps running in memory and retries, and the first
// commit that goes through again writes everything it holds. A file that exists but can't be read
// is never written over: the store runs in memory until it can read it, and then takes the file's
// values (loadedLate). A damaged file is moved aside, not deleted, and every value in it that still
// reads and passes the value check comes back. All calls belong to the frame thread.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "store.sqlite3";

    static PreferenceStore& instance();

    PreferenceStore();
    ~PreferenceStore();  // commits what is pending
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens `dataDir/store.sqlite3` (created when missing) and loads it, after closing whatever was
    // open. An empty `dataDir` keeps the store in memory only. False when a file was asked for and
    // could not be opened: the store then runs in memory and keeps trying to reach the file.
    bool open(const std::string& dataDir);
    // Loads `dataDir/store.sqlite3` for reading only: nothing is created, moved or written, now or
    // later (close() writes nothing either). False with the reason when the folder, the file or
    // its contents can't be read.
    bool openReadOnly(const std::string& dataDir, std::string* error);
    // Commits what is pending (as flush does), closes the file and empties the store.
    void close();

    // True once a file that could not be read at start has been read after all: its values replaced
    // what was played in memory meanwhile, and whoever holds records from before must load again.
    // Stays true until acknowledgeLateLoad().
    bool loadedLate() const { return loadedLate_; }
    void acknowledgeLateLoad() { loadedLate_ = false; }

    // Keeps the value under `key` as it stands in a file of the data folder (kKeptDir, owner only)
    // before the game replaces it: a damaged or mended record is evidence. At most kKeptPerKey files
    // a key, the newest; a value already kept isn't kept twice. The file's path; empty when there is
    // no folder to keep it in (with the reason in `why`).
    std::string keepCopy(const std::string& key, std::string* why = nullptr);
    static constexpr const char* kKeptDir = "kept-values";
    static constexpr int kKeptPerKey = 3;

    // Whether a text value read from a damaged file is whole (its own checksum passes), for the
    // salvage of a damaged file. Without one, every value that reads is taken.
    using ValueCheck = std::function<bool(const std::string& key, const std::string& text)>;
    // Returns the check it replaces.
    static ValueCheck setValueCheck(ValueCheck check);

    // What the last open brought back from a damaged file: the values salvaged and those lost.
    struct Salvage {
        bool happened = false;
        int recovered = 0;
        int lost = 0;
    };
    const Salvage& salvage() const { return salvage_; }

    // The file holds what this build can't understand (a newer game's save): from now until close,
    // nothing is written to it, and play goes on in memory. Logged once with `why`.
    void stopWriting(const std::string& why);
    bool writingStopped() const { return stopped_; }
    // True while what the game sets reaches the file: false in memory (by choice or after a
    // failure) and after stopWriting.
    bool saving() const { return !path_.empty() && !failing_ && !stopped_; }

    bool hasKey(const std::string& key) const;
    // A missing key, or one that holds another kind of value, gives `def`.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;

    // A key holds one value of one kind; setting it again replaces value and kind.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Commits the writes made during this frame in one transaction. The engine calls it once at the
    // end of every frame. True when everything the store holds is on disk (or the store is in memory
    // by choice).
    bool commitFrame();
    // Commits now and waits until the file is on stable storage, so it also survives a power loss.
    bool flush();

    // False while the store runs in memory, by choice or after a failure.
    bool persistent() const { return db_ != nullptr; }
    // The file the store keeps (or tries to keep) its values in; empty when in memory by choice.
    const std::string& filePath() const { return path_; }

    // How long a failed store waits before it tries the file again (frames in between stay cheap).
    void setRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }

private:
    using Value = std::variant<int, float, std::string>;

    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;
    bool commit(bool durable);
    bool attach();
    bool recoverDamaged(const std::string& why);
    void connect();
    void load(SQLite::Database& db);
    bool loadReadOnly();
    void reportUnread(const std::string& why);
    void keepSkipped(const std::vector<std::pair<std::string, std::string>>& skipped);
    std::string keepText(const std::string& key, const std::string& text, std::string* why);
    std::unordered_map<std::string, Value> salvageRows();
    bool moveAside(std::string* movedTo, std::string* error);
    void bindValue(const std::string& key, const Value& value);
    void writeAll();
    void writeDirty();
    void detach();
    void reportFailure(const std::string& what);

    std::unordered_map<std::string, Value> values_;
    // Keys changed since the last commit (present in values_ = write, absent = delete).
    std::unordered_set<std::string> dirty_;
    bool clearPending_ = false;
    // The file may differ from memory (after a failure or a new file): the next commit rewrites all.
    bool writeAll_ = false;
    // Committed but not yet synced to the disk (only a power loss could take it back).
    bool unsynced_ = false;
    // Whether the file's contents were read into memory. Until they are, nothing is written to it.
    bool loaded_ = true;
    bool loadedLate_ = false;
    bool unreadReported_ = false;
    bool stopped_ = false;
    Salvage salvage_;

    std::string path_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<SQLite::Statement> upsert_;
    std::unique_ptr<SQLite::Statement> remove_;

    bool failing_ = false;
    std::chrono::milliseconds retryInterval_{1000};
    std::chrono::steady_clock::time_point nextRetry_{};
};

}  // namespace engine
