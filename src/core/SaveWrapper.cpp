#include "core/SaveWrapper.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/DatabaseManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace {
engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}

// What a damaged store file gives back: a record only when its own checksum passes.
const bool valueCheckSet = [] {
    engine::PreferenceStore::setValueCheck([](const std::string& key, const std::string& text) {
        const size_t skip =
            key.rfind(SaveWrapper::PREVIOUS_PREFIX, 0) == 0 ? std::strlen(SaveWrapper::PREVIOUS_PREFIX) : 0;
        return key.compare(skip, std::strlen(Tumblepaw::DatabaseManager::KEY_PREFIX),
                           Tumblepaw::DatabaseManager::KEY_PREFIX) != 0 ||
               Tumblepaw::RecordCodec::intact(text);
    });
    return true;
}();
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

void SaveWrapper::deleteRecord(const std::string& key) {
    deleteKey(key);
    store().deleteKey(previousKey(key));
}

void SaveWrapper::warnUndecodable(const std::string& key, const std::string& why, const std::string& text,
                                  bool fellBack) {
    // A newer build's save is not ours to replace: nothing is written to the store this session.
    if (Tumblepaw::RecordCodec::newerFormat(text))
        store().stopWriting("records of a newer format than this build reads (" + key + ")");
    // The next save replaces the value: keep it first, it is all there is of what was lost.
    std::string notKept;
    std::string kept = store().keepCopy(key, &notKept);
    engine::log::warning("can't decode the saved value of {} ({}); {}; {}", key, why,
                         fellBack ? "its previous generation stands in for it" : "treated as missing",
                         kept.empty() ? "not kept: " + notKept : "kept it in " + kept);
}

void SaveWrapper::writeRecord(const std::string& key, std::string text,
                              const std::function<bool(const std::string&)>& decodes) {
    // The value being replaced becomes the previous generation, when it is one: a damaged value
    // never pushes out the good one behind it.
    // A record that hasn't changed yet keeps a second copy of itself.
    const std::string prev = previousKey(key);
    if (store().hasKey(key)) {
        std::string old = store().getString(key);
        if (old != text && decodes(old)) store().setString(prev, std::move(old));
    }
    if (!store().hasKey(prev)) store().setString(prev, text);
    store().setString(key, std::move(text));
}
