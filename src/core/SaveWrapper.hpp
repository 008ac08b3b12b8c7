#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RecordCodec.hpp"

// Typed facade over the preference store. The single-value setters flush at once; the record
// setters leave the commit to the end of the frame, as a save writes many keys together.
class SaveWrapper {
public:
    static bool hasKey(const std::string& key);

    static bool getBool(const std::string& key);
    static int getInt(const std::string& key);
    static float getFloat(const std::string& key);
    static std::string getString(const std::string& key);
    // Store `val` first when the key is missing, then read.
    static bool getBool(const std::string& key, bool val);
    static int getInt(const std::string& key, int val);
    static float getFloat(const std::string& key, float val);
    static std::string getString(const std::string& key, const std::string& val);

    static void setDefaultBool(const std::string& key, bool val);
    static void setDefaultInt(const std::string& key, int val);
    static void setDefaultFloat(const std::string& key, float val);
    static void setDefaultString(const std::string& key, const std::string& val);

    static void setBool(const std::string& key, bool flag);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static void incrementInt(const std::string& key);
    static void decrementInt(const std::string& key);
    static void attachInt(const std::string& key, int value);
    static void attachFloat(const std::string& key, float value);

    static void deleteKey(const std::string& key);

    // Each record keeps the generation before its newest under this key, so that one damaged value
    // costs one save, not the record. The keys sort apart from the newest ones, so the two
    // generations of a record never share a page of the store's file.
    static constexpr const char* PREVIOUS_PREFIX = "PREVIOUS_";
    static std::string previousKey(const std::string& key) { return PREVIOUS_PREFIX + key; }

    // The record under `key`; null when the key is missing. A value that can't be decoded is kept
    // and logged once as a warning naming the key; the previous generation stands in for it, and
    // without one it is treated as missing.
    template <class T>
    static std::shared_ptr<T> getData(const std::string& key) {
        std::shared_ptr<T> out;
        readRecord(key, [&](const std::string& text, std::string* why) {
            return Tumblepaw::RecordCodec::decode(text, out, why);
        });
        return out;
    }
    template <class T>
    static void setData(const std::string& key, const std::shared_ptr<T>& data) {
        writeRecord(key, Tumblepaw::RecordCodec::encode(data), [](const std::string& text) {
            std::shared_ptr<T> probe;
            return Tumblepaw::RecordCodec::decode(text, probe, nullptr);
        });
    }
    // The list under `key`; a new empty list when the key is missing or can't be decoded.
    template <class T>
    static std::vector<std::shared_ptr<T>> getList(const std::string& key) {
        std::vector<std::shared_ptr<T>> out;
        readRecord(key, [&](const std::string& text, std::string* why) {
            return Tumblepaw::RecordCodec::decode(text, out, why);
        });
        return out;
    }
    template <class T>
    static void setList(const std::string& key, const std::vector<std::shared_ptr<T>>& list) {
        writeRecord(key, Tumblepaw::RecordCodec::encode(list), [](const std::string& text) {
            std::vector<std::shared_ptr<T>> probe;
            return Tumblepaw::RecordCodec::decode(text, probe, nullptr);
        });
    }
    // Deletes a record and its previous generation.
    static void deleteRecord(const std::string& key);

private:
    template <class Decode>
    static void readRecord(const std::string& key, Decode decode) {
        if (!hasKey(key)) return;
        std::string why;
        const std::string text = getString(key);
        if (decode(text, &why)) return;
        const std::string prev = previousKey(key);
        std::string prevWhy;
        bool fellBack = hasKey(prev) && decode(getString(prev), &prevWhy);
        warnUndecodable(key, why, text, fellBack);
    }
    static void warnUndecodable(const std::string& key, const std::string& why, const std::string& text,
                                bool fellBack);
    static void writeRecord(const std::string& key, std::string text,
                            const std::function<bool(const std::string&)>& decodes);
};
