/*
 * Reads and writes typed values by key in the one process-wide preference store. Scalar writes end
 * in a flush, while record text goes through writeRecord without one. The getters that take a
 * default may write before they read, and the attach functions read, add and store again. When the
 * header's record templates fail to decode a value, they come here to keep a copy and log the
 * reason.
 */
#include "core/SaveWrapper.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace {
engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}
}  // namespace

bool SaveWrapper::hasKey(const std::string& key) {
    return store().hasKey(key);
}

bool SaveWrapper::getBool(const std::string& key) {
    // Only a stored 1 reads as true; any other integer, such as 2, reads as false. setBool writes
    // just 1 or 0.
    return store().getInt(key) == 1;
}
int SaveWrapper::getInt(const std::string& key) {
    return store().getInt(key);
}
float SaveWrapper::getFloat(const std::string& key) {
    return store().getFloat(key);
}
std::string SaveWrapper::getString(const std::string& key) {
    return store().getString(key);
}

bool SaveWrapper::getBool(const std::string& key, bool val) {
    // This read can write and flush. Once the default is stored the key exists, so a later call
    // with a different default still gets the first one.
    setDefaultBool(key, val);
    return getBool(key);
}
int SaveWrapper::getInt(const std::string& key, int val) {
    setDefaultInt(key, val);
    return getInt(key);
}
float SaveWrapper::getFloat(const std::string& key, float val) {
    setDefaultFloat(key, val);
    return getFloat(key);
}
std::string SaveWrapper::getString(const std::string& key, const std::string& val) {
    setDefaultString(key, val);
    return getString(key);
}

void SaveWrapper::setDefaultBool(const std::string& key, bool val) {
    if (!hasKey(key)) setBool(key, val);
}
void SaveWrapper::setDefaultInt(const std::string& key, int val) {
    if (!hasKey(key)) setInt(key, val);
}
void SaveWrapper::setDefaultFloat(const std::string& key, float val) {
    if (!hasKey(key)) setFloat(key, val);
}
void SaveWrapper::setDefaultString(const std::string& key, const std::string& val) {
    if (!hasKey(key)) setString(key, val);
}

void SaveWrapper::setBool(const std::string& key, bool flag) {
    setInt(key, flag ? 1 : 0);
}
void SaveWrapper::setInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}
void SaveWrapper::setFloat(const std::string& key, float value) {
    store().setFloat(key, value);
    store().flush();
}
void SaveWrapper::setString(const std::string& key, const std::string& value) {
    store().setString(key, value);
    store().flush();
}
void SaveWrapper::incrementInt(const std::string& key) {
    attachInt(key, 1);
}
void SaveWrapper::decrementInt(const std::string& key) {
    attachInt(key, -1);
}
void SaveWrapper::attachInt(const std::string& key, int value) {
    // Saturates instead of overflowing: a counter stuck at its limit beats one that turns negative.
    int64_t sum = static_cast<int64_t>(getInt(key)) + value;
    // The sum is taken in 64 bits so the clamp sees the true total: 2147483647 plus 1 gives
    // 2147483648, which is stored as 2147483647. In int the addition would overflow before any
    // check.
    setInt(key, static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
}
void SaveWrapper::attachFloat(const std::string& key, float value) {
    setFloat(key, getFloat(key) + value);
}

void SaveWrapper::deleteKey(const std::string& key) {
    engine::log::error("!!! Delete Key !!!");
    // Unlike the setters, this doesn't call flush itself.
    store().deleteKey(key);
}

void SaveWrapper::warnUndecodable(const std::string& key, const std::string& why) {
    // The next save replaces the value: keep it first, it is all there is of what was lost.
    std::string notKept;
    // An empty result means no copy was made, and notKept then holds the reason for the log line
    // below.
    std::string kept = store().keepCopy(key, &notKept);
    engine::log::warning("can't decode the saved value of {} ({}); treated as missing; {}", key, why,
                         kept.empty() ? "not kept: " + notKept : "kept it in " + kept);
}

void SaveWrapper::writeRecord(const std::string& key, std::string text) {
    store().setString(key, std::move(text));
}
