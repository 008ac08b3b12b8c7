#pragma once
#include <nlohmann/json.hpp>

#include <istream>
#include <string>

namespace Tumblepaw {

class DatabaseManager;
struct RecordLimits;

// The record set as JSON, for dumps and bug reports. One object with the record set's fields
// (playerData, mapData, boxDataList, ...) under the records' own field names; enums by member
// name; dates as {"ticks": N, "kind": "local" | "utc" | "unspecified"}; board items with a "kind"
// of "AnimalData", "BasketData" or "BuildingData"; an absent record as null. Numbers that JSON
// can't hold (NaN, infinities) are written as the strings "nan", "inf" and "-inf".
class SaveJson {
public:
    // The live record set: every member.
    static nlohmann::json dumpRecords(const DatabaseManager& db);
    // The store keys, decoded. A key that is missing, or that can't be decoded (logged as a
    // warning), has no member, so loading the dump back leaves it as it is.
    static nlohmann::json dumpStore();
    // A document for loadStore: JSON whose objects name each member once (a parser would keep
    // only the last of two). A discarded value, with the reason, when it is not.
    static nlohmann::json parseDocument(std::istream& in, std::string* error);
    // Checks the whole document first: anything but that format fails with a message naming the
    // bad member ("boxItemDataList[2].kind: ...") and writes nothing. With `limits`, so do values
    // the game can never hold, judged together with the stored records the document leaves as
    // they are (an item on a tile that the stored board lacks). Then stores every member given
    // (a missing member leaves its key untouched) and flushes the store.
    static bool loadStore(const nlohmann::json& doc, std::string* error,
                          const RecordLimits* limits = nullptr);
};

}  // namespace Tumblepaw
