#include "platform/store/PreferenceStore.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/store/AtomicFile.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another instance's commit (about a millisecond), short enough that a
// store held by a stuck instance costs one hitch per retry, not a hang.
constexpr int kBusyTimeoutMs = 25;

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

// The file is not a store we can use as it stands; it has to be moved aside.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isDamage(const SQLite::Exception& e) {
    int code = e.getErrorCode() & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Floats compare by bits so that -0.0 over 0.0 (or a new NaN) still counts as a change.
template <class V>
bool sameValue(const V& a, const V& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) return floatBits(*fa) == floatBits(std::get<float>(b));
    return a == b;
}

// The store holds the player's progress: owner only. SQLite would create the file with the umask's
// mode, and gives its -wal and -shm files the mode of the main file, so the main file is made (or
// tightened, for files an older build left) before SQLite opens it.
void makePrivate(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = path + suffix;
        int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (*suffix ? 0 : O_CREAT);
        int fd = ::open(file.c_str(), flags, 0600);
        if (fd < 0) continue;  // SQLite reports whatever is wrong with the main file
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) fchmod(fd, 0600);
        ::close(fd);
    }
}

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// SQLite's log checksum: pairs of 32-bit words (in the byte order the log's magic names) summed
// into two running values.
void walChecksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    auto word = [&](const unsigned char* w) {
        return bigEndian ? be32(w) : uint32_t(w[3]) << 24 | uint32_t(w[2]) << 16 | uint32_t(w[1]) << 8 | w[0];
    };
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s0 += word(p + i) + s1;
        s1 += word(p + i + 4) + s0;
    }
}

// The frames of the log that a damaged one keeps SQLite from reading: those of the current log
// (its salt) after the first frame whose checksum fails. SQLite stops at that frame without a word.
int framesLostInLog(const std::string& walPath) {
    std::ifstream in(walPath, std::ios::binary);
    std::string wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (wal.size() < 32) return 0;
    const auto* h = reinterpret_cast<const unsigned char*>(wal.data());
    const uint32_t magic = be32(h);
    if (magic != 0x377f0682 && magic != 0x377f0683) return 0;
    const bool big = magic & 1;
    const uint32_t pageSize = be32(h + 8);
    if (pageSize < 512 || pageSize > 65536) return 0;
    uint32_t s0 = 0, s1 = 0;
    walChecksum(h, 24, big, s0, s1);
    const bool headerOk = s0 == be32(h + 24) && s1 == be32(h + 28);
    int lost = 0;
    bool damaged = !headerOk;
    for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        const unsigned char* f = h + at;
        if (be32(f + 8) != be32(h + 16) || be32(f + 12) != be32(h + 20)) break;  // left from an older log
        if (!damaged) {
            walChecksum(f, 8, big, s0, s1);
            walChecksum(f + 24, pageSize, big, s0, s1);
            damaged = s0 != be32(f + 16) || s1 != be32(f + 20);
        }
        lost += damaged;
    }
    return lost;
}

std::string localStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

PreferenceStore& PreferenceStore::instance() {
    // Build the logger first so that it is torn down after the store, which logs on exit.
    static const bool loggerFirst = spdlog::default_logger_raw() != nullptr;
    (void)loggerFirst;
    static PreferenceStore s;
    return s;
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    try {
        close();
    } catch (...) {
    }
}

bool PreferenceStore::open(const std::string& dataDir) {
    close();
    if (dataDir.empty()) return true;
    path_ = (fs::path(dataDir) / kFileName).string();
    loaded_ = false;
    return attach();
}

void PreferenceStore::close() {
    if (!path_.empty()) {
        nextRetry_ = {};    // one last try, whatever the retry schedule says
        if (!commit(true))  // quitting: worth the wait for the disk
            log::error("preference store: closing without saving the latest changes to {}", path_);
    }
    detach();
    values_.clear();
    dirty_.clear();
    clearPending_ = false;
    writeAll_ = false;
    unsynced_ = false;
    loaded_ = true;
    loadedLate_ = false;
    unreadReported_ = false;
    stopped_ = false;
    salvage_ = {};
    path_.clear();
    failing_ = false;
    nextRetry_ = {};
}

bool PreferenceStore::openReadOnly(const std::string& dataDir, std::string* error) {
    close();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        values_.clear();
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) return fail("no folder " + dataDir);
    const std::string file = (fs::path(dataDir) / kFileName).string();
    if (!fs::is_regular_file(file, ec))
        return fail("no saved game in " + dataDir + " (no " + kFileName + ")");
    // Without a log there is nothing to replay, and an immutable open creates no -wal or -shm file
    // beside it. With one (a running or killed game), a read-only connection sees its commits; on a
    // read-only mount SQLite can't make the -shm file it needs, so the log is left unread there.
    std::vector<std::string> tries;
    if (fs::exists(file + "-wal", ec)) tries.push_back("file:" + file + "?mode=ro");
    tries.push_back("file:" + file + "?mode=ro&immutable=1");
    std::string why;
    for (const std::string& uri : tries) {
        try {
            SQLite::Database db(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI, kBusyTimeoutMs);
            SQLite::Statement check(db, "PRAGMA quick_check");
            if (!check.executeStep() || check.getColumn(0).getString() != "ok")
                return fail(file + " is damaged (the integrity check failed)");
            if (!db.tableExists("prefs")) return fail(file + " holds no saved game");
            load(db);
            loadedLate_ = false;
            return true;
        } catch (const SQLite::Exception& e) {
            if (isDamage(e)) return fail(file + " is damaged (" + e.what() + ")");
            why = e.what();
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    return fail("can't read " + file + " (" + why + ")");
}

const PreferenceStore::Value* PreferenceStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

int PreferenceStore::getInt(const std::string& key, int def) const {
    const Value* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float PreferenceStore::getFloat(const std::string& key, float def) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : def;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, value);
}
void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, value);
}
void PreferenceStore::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

void PreferenceStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // The game rewrites its whole record set every second; unchanged values cost no disk write.
    if (it != values_.end() && sameValue(it->second, value)) return;
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(key, std::move(value));
    dirty_.insert(key);
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_.insert(key);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
}

bool PreferenceStore::commitFrame() {
    return commit(false);
}

bool PreferenceStore::flush() {
    return commit(true);
}

bool PreferenceStore::commit(bool durable) {
    if (path_.empty()) {  // in memory by choice: nothing to write
        dirty_.clear();
        clearPending_ = false;
        return true;
    }
    if (stopped_) return false;
    if (!db_) {
        if (std::chrono::steady_clock::now() < nextRetry_) return false;
        if (!attach()) return false;
    }
    bool pending = writeAll_ || clearPending_ || !dirty_.empty();
    if (!pending && !(durable && unsynced_)) return true;
    try {
        if (pending) {
            // NORMAL is durable against a crash of the process: the commit is in the OS before we
            // return. FULL also waits for the disk, which only a power loss needs.
            if (durable) db_->exec("PRAGMA synchronous=FULL");
            {
                SQLite::Transaction tx(*db_, SQLite::TransactionBehavior::IMMEDIATE);
                if (writeAll_ || clearPending_) db_->exec("DELETE FROM prefs");
                if (writeAll_)
                    writeAll();
                else
                    writeDirty();
                tx.commit();
            }
            if (durable) db_->exec("PRAGMA synchronous=NORMAL");
        } else {
            // Earlier frames' commits are in the log but not yet synced; a checkpoint syncs them.
            db_->exec("PRAGMA wal_checkpoint(PASSIVE)");
        }
    } catch (const std::exception& e) {
        detach();
        reportFailure(e.what());
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    writeAll_ = false;
    unsynced_ = !durable;
    if (failing_) {
        failing_ = false;
        log::info("preference store: saving to {} again", path_);
    }
    return true;
}

void PreferenceStore::bindValue(const std::string& key, const Value& value) {
    upsert_->reset();
    upsert_->bindNoCopy(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        upsert_->bind(2, static_cast<int>(kInt));
        upsert_->bind(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // The bit pattern, not a REAL: SQLite turns NaN into NULL and may store -0.0 as 0.
        upsert_->bind(2, static_cast<int>(kFloat));
        upsert_->bind(3, static_cast<int64_t>(floatBits(*f)));
    } else {
        upsert_->bind(2, static_cast<int>(kText));
        upsert_->bindNoCopy(3, std::get<std::string>(value));
    }
    upsert_->exec();
}

void PreferenceStore::writeAll() {
    for (const auto& [key, value] : values_) bindValue(key, value);
}

void PreferenceStore::writeDirty() {
    for (const std::string& key : dirty_) {
        if (const Value* v = find(key)) {
            bindValue(key, *v);
        } else if (!clearPending_) {
            remove_->reset();
            remove_->bindNoCopy(1, key);
            remove_->exec();
        }
    }
}

void PreferenceStore::connect() {
    makePrivate(path_);
    db_ = std::make_unique<SQLite::Database>(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                             kBusyTimeoutMs);
    // Checks come before anything that writes: a file we are going to move aside stays as it was.
    {
        SQLite::Statement check(*db_, "PRAGMA quick_check");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok")
            throw Damaged("the integrity check failed");
    }
    if (db_->tableExists("prefs")) {
        try {
            SQLite::Statement probe(*db_, "SELECT key, kind, value FROM prefs LIMIT 0");
        } catch (const SQLite::Exception& e) {
            if ((e.getErrorCode() & 0xff) == SQLITE_ERROR) throw Damaged("its table has another layout");
            throw;
        }
    }
    db_->exec("PRAGMA journal_mode=WAL");
    db_->exec("PRAGMA synchronous=NORMAL");
    db_->exec("PRAGMA journal_size_limit=1048576");
    // The log is folded into the file every 64 pages (a few seconds of play): a damaged log can
    // only take back what it holds since then.
    db_->exec("PRAGMA wal_autocheckpoint=64");
    db_->exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    upsert_ = std::make_unique<SQLite::Statement>(
        *db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)");
    remove_ = std::make_unique<SQLite::Statement>(*db_, "DELETE FROM prefs WHERE key = ?");
}

namespace {

PreferenceStore::ValueCheck& valueCheck() {
    static PreferenceStore::ValueCheck check;
    return check;
}

// The raw bytes of a row that can't be taken as a value, as evidence.
std::string rawText(SQLite::Column& v) {
    if (v.isNull()) return "NULL";
    if (v.isBlob())
        return std::string(static_cast<const char*>(v.getBlob()), static_cast<size_t>(v.getBytes()));
    return v.getString();
}

}  // namespace

PreferenceStore::ValueCheck PreferenceStore::setValueCheck(ValueCheck check) {
    return std::exchange(valueCheck(), std::move(check));
}

// A row as a value of its kind; false when the row is not one this store wrote.
static bool readRow(SQLite::Statement& q, std::string& key, std::variant<int, float, std::string>& out) {
    key = q.getColumn(0).getString();
    int kind = q.getColumn(1).getInt();
    SQLite::Column v = q.getColumn(2);
    if (kind == kInt && v.isInteger() && v.getInt64() == static_cast<int>(v.getInt64())) {
        out = v.getInt();
    } else if (kind == kFloat && v.isInteger() && v.getInt64() >= 0 && v.getInt64() <= UINT32_MAX) {
        out = bitsFloat(static_cast<uint32_t>(v.getInt64()));
    } else if (kind == kText && v.isText()) {
        out = v.getString();
    } else {
        out = rawText(v);
        return false;
    }
    return true;
}

void PreferenceStore::load(SQLite::Database& db) {
    SQLite::Statement q(db, "SELECT key, kind, value FROM prefs");
    std::unordered_map<std::string, Value> file;
    std::vector<std::pair<std::string, std::string>> skipped;
    while (q.executeStep()) {
        std::string key;
        Value value;
        if (readRow(q, key, value))
            file.emplace(std::move(key), std::move(value));
        else
            skipped.emplace_back(std::move(key), std::get<std::string>(value));
    }
    keepSkipped(skipped);
    // What was played while the file couldn't be read began without the player's saved game: the
    // file wins, and whoever holds records from before is told to load again.
    bool late = !values_.empty() || !dirty_.empty() || clearPending_;
    values_ = std::move(file);
    dirty_.clear();
    clearPending_ = false;
    if (late && !path_.empty()) {
        loadedLate_ = true;
        log::warning("preference store: {} can be read now; play goes on from its saved game", path_);
    }
    loaded_ = true;
}

void PreferenceStore::keepSkipped(const std::vector<std::pair<std::string, std::string>>& skipped) {
    if (skipped.empty()) return;
    log::warning("preference store: skipped {} unreadable value(s) in {}", skipped.size(),
                 path_.empty() ? std::string("the store") : path_);
    // The game replaces them within a second: what they held is kept first.
    for (const auto& [key, text] : skipped) {
        if (path_.empty()) break;  // a read-only look writes nothing
        std::string why;
        std::string kept = keepText(key, text, &why);
        if (kept.empty())
            log::warning("preference store: the unreadable value of {} was not kept: {}", key, why);
        else
            log::warning("preference store: kept the unreadable value of {} in {}", key, kept);
    }
}

std::unordered_map<std::string, PreferenceStore::Value> PreferenceStore::salvageRows() {
    std::unordered_map<std::string, Value> rows;
    std::vector<std::pair<std::string, std::string>> failed;
    std::unordered_set<std::string> seen;
    // Keys are read apart from their values, one at a time from each end, so that a damaged value
    // costs only its own row and a damaged page only the rows on it.
    auto take = [&](SQLite::Database& db, const std::string& key) {
        if (!seen.insert(key).second) return;
        try {
            SQLite::Statement q(db, "SELECT key, kind, value FROM prefs WHERE key = ?");
            q.bind(1, key);
            if (!q.executeStep()) return;
            std::string k;
            Value value;
            bool ok = readRow(q, k, value);
            const std::string* text = std::get_if<std::string>(&value);
            if (ok && text && valueCheck() && !valueCheck()(key, *text)) ok = false;
            if (ok)
                rows.emplace(key, std::move(value));
            else
                failed.emplace_back(key, text ? *text : std::string());
        } catch (const std::exception&) {
        }
    };
    auto scan = [&](SQLite::Database& db, bool up) {
        const char* sql = up ? "SELECT key FROM prefs WHERE key > ? ORDER BY key ASC LIMIT 1"
                             : "SELECT key FROM prefs WHERE key < ? ORDER BY key DESC LIMIT 1";
        std::optional<std::string> from;
        try {
            for (;;) {
                SQLite::Statement q(db, from ? sql
                                        : up ? "SELECT key FROM prefs ORDER BY key ASC LIMIT 1"
                                             : "SELECT key FROM prefs ORDER BY key DESC LIMIT 1");
                if (from) q.bind(1, *from);
                if (!q.executeStep()) return;
                from = q.getColumn(0).getString();
                take(db, *from);
            }
        } catch (const std::exception&) {
        }
    };
    for (const std::string& uri :
         std::vector<std::string>{"file:" + path_ + "?mode=ro", "file:" + path_ + "?mode=ro&immutable=1"}) {
        try {
            SQLite::Database db(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI, kBusyTimeoutMs);
            scan(db, true);
            scan(db, false);
            if (!seen.empty()) break;
        } catch (const std::exception&) {
        }
    }
    for (const auto& [key, text] : failed) {
        std::string why;
        std::string kept = keepText(key, text, &why);
        log::warning("preference store: the value of {} in the damaged file is damaged too; {}", key,
                     kept.empty() ? "not kept: " + why : "kept it in " + kept);
    }
    salvage_.happened = true;
    salvage_.recovered = static_cast<int>(rows.size());
    salvage_.lost = static_cast<int>(failed.size());
    return rows;
}

bool PreferenceStore::loadReadOnly() {
    try {
        SQLite::Database ro(path_, SQLite::OPEN_READONLY, kBusyTimeoutMs);
        load(ro);
        return true;
    } catch (const SQLite::Exception& e) {
        if ((e.getErrorCode() & 0xff) != SQLITE_CANTOPEN) {  // locked: wait for it
            reportUnread(e.what());
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // On read-only media SQLite can't make the -shm file a WAL store needs even to read. Nothing
    // can write the file there, so it may be read as immutable (a -wal left by a crash is then
    // not seen: the older state is still far better than none).
    try {
        std::string uri = "file:" + path_ + "?mode=ro&immutable=1";
        SQLite::Database ro(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI, kBusyTimeoutMs);
        load(ro);
        return true;
    } catch (const std::exception& e) {
        reportUnread(e.what());
        return false;
    }
}

void PreferenceStore::reportUnread(const std::string& why) {
    if (unreadReported_) return;
    unreadReported_ = true;
    log::error(
        "preference store: can't read {} ({}); playing in memory without the saved game, which is not "
        "written over; trying to read it again every {} ms",
        path_, why, retryInterval_.count());
}

bool PreferenceStore::attach() {
    if (!loaded_ && !failing_) {  // once, at the first try
        if (int lost = framesLostInLog(path_ + "-wal"))
            log::warning(
                "preference store: the log beside {} is damaged; the last {} page write(s) in it, a few "
                "seconds of play at most, are lost",
                path_, lost);
    }
    try {
        connect();
        if (!loaded_) load(*db_);
        return true;
    } catch (const SQLite::Exception& e) {
        detach();
        if (!isDamage(e)) {
            std::error_code ec;
            bool exists = fs::exists(path_, ec);
            if (!loaded_ && !ec && !exists) loaded_ = true;  // nothing there to lose
            if (!loaded_ && !loadReadOnly()) {
                // Unread, the file must not be written: no failure report that promises a retry
                // will write everything, and no write until it has been read.
                failing_ = true;
                nextRetry_ = std::chrono::steady_clock::now() + retryInterval_;
                return false;
            }
            reportFailure(e.what());
            return false;
        }
        return recoverDamaged(e.what());
    } catch (const Damaged& e) {
        detach();
        return recoverDamaged(e.what());
    } catch (const std::exception& e) {
        detach();
        reportFailure(e.what());
        return false;
    }
}

bool PreferenceStore::recoverDamaged(const std::string& why) {
    // Only values that read and pass their own check come back from a damaged file; a file damaged
    // after it was loaded has nothing memory lacks.
    if (!loaded_) {
        values_ = salvageRows();
        dirty_.clear();
        clearPending_ = false;
    }
    loaded_ = true;
    std::string movedTo, error;
    if (!moveAside(&movedTo, &error)) {
        log::error(
            "preference store: {} is damaged ({}) and can't be moved aside ({}); keeping preferences "
            "in memory",
            path_, why, error);
        failing_ = true;
        writeAll_ = true;
        nextRetry_ = std::chrono::steady_clock::now() + retryInterval_;
        return false;
    }
    if (salvage_.happened)
        log::error(
            "preference store: {} is damaged ({}); moved it to {} and recovered {} value(s) from it, {} "
            "damaged",
            path_, why, movedTo, salvage_.recovered, salvage_.lost);
    else
        log::error("preference store: {} is damaged ({}); moved it to {}", path_, why, movedTo);
    writeAll_ = true;
    try {
        connect();
        return true;
    } catch (const std::exception& e) {
        detach();
        reportFailure(e.what());
        return false;
    }
}

bool PreferenceStore::moveAside(std::string* movedTo, std::string* error) {
    std::string base = path_ + ".corrupt-" + localStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // The log holds the file's latest commits; under the matching name it opens with the file.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
    }
    *movedTo = target;
    return true;
}

void PreferenceStore::stopWriting(const std::string& why) {
    if (stopped_ || path_.empty()) return;
    stopped_ = true;
    log::error("preference store: {} holds {}; it is not written to, and this session is played in memory",
               path_, why);
}

void PreferenceStore::detach() {
    upsert_.reset();
    remove_.reset();
    db_.reset();
}

void PreferenceStore::reportFailure(const std::string& what) {
    if (!failing_)
        log::error("preference store: can't save to {} ({}); keeping preferences in memory and retrying",
                   path_, what);
    failing_ = true;
    writeAll_ = true;
    nextRetry_ = std::chrono::steady_clock::now() + retryInterval_;
}

std::string PreferenceStore::keepCopy(const std::string& key, std::string* why) {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return std::string();
    };
    if (path_.empty()) return fail("the store is in memory only");
    const Value* v = find(key);
    if (!v) return fail("no value under " + key);
    std::string text = std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                       : std::holds_alternative<int>(*v)       ? std::to_string(std::get<int>(*v))
                                                               : std::to_string(std::get<float>(*v));
    return keepText(key, text, why);
}

std::string PreferenceStore::keepText(const std::string& key, const std::string& text, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return std::string();
    };
    if (path_.empty()) return fail("the store is in memory only");
    const fs::path dir = fs::path(path_).parent_path() / kKeptDir;
    std::error_code ec;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("can't make " + dir.string() + ": " + std::strerror(errno));

    // The kept files of this key, oldest first: the stamp in the name sorts by time.
    std::vector<fs::path> kept;
    const std::string prefix = key + ".";
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) kept.push_back(e.path());
    std::sort(kept.begin(), kept.end());
    if (!kept.empty()) {
        std::ifstream in(kept.back(), std::ios::binary);
        std::string last((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (last == text) return kept.back().string();
    }
    // One reading of the clock for the whole stamp, so names sort in the order they were made.
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(stamp + std::strlen(stamp), 8, "-%03d", static_cast<int>(ms));
    fs::path file = dir / (prefix + stamp + ".txt");
    if (!kept.empty() && file.string() <= kept.back().string())
        file = fs::path(kept.back().string() + "-later.txt");
    std::string error;
    if (!AtomicFile::write(file, text, &error)) return fail("can't write " + file.string() + ": " + error);
    kept.push_back(file);
    while (kept.size() > static_cast<size_t>(kKeptPerKey)) {
        fs::remove(kept.front(), ec);
        kept.erase(kept.begin());
    }
    return file.string();
}

}  // namespace engine
