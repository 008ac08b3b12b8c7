#pragma once
#include <nlohmann/json.hpp>

// Queries on a `save dump` of the records.
namespace savedump {

// The tile at grid (x, y), or null.
inline nlohmann::json tileAt(const nlohmann::json& dump, int x, int y) {
    for (const nlohmann::json& b : dump["boxDataList"])
        if (b["x"] == x && b["y"] == y) return b;
    return nullptr;
}

// What stands on a tile, or null when nothing does.
inline nlohmann::json itemOn(const nlohmann::json& dump, const nlohmann::json& box) {
    if (box.is_null()) return nullptr;
    for (const nlohmann::json& i : dump["boxItemDataList"])
        if (i["boxMasterId"] == box["boxMasterId"]) return i;
    return nullptr;
}

inline int openTiles(const nlohmann::json& dump) {
    int n = 0;
    for (const nlohmann::json& b : dump["boxDataList"]) n += b["boxType"] != "CLOSED";
    return n;
}

}  // namespace savedump
