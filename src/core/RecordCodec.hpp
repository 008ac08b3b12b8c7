#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimalData.hpp"
#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "core/BoxItemAbst.hpp"
#include "core/BuildingData.hpp"
#include "core/DailyGiftData.hpp"
#include "core/MapData.hpp"
#include "core/PermanentUserAnimalData.hpp"
#include "core/PermanentUserConfigData.hpp"
#include "core/PermanentUserToolData.hpp"
#include "core/PlayerAnimalData.hpp"
#include "core/PlayerData.hpp"
#include "core/PlayerMissionData.hpp"
#include "core/UserOptionData.hpp"

namespace Tumblepaw {

// Turns the saved records into store text and back: a protobuf message with a checksum, as
// Base64. A single record may be null (stored as absent); null list elements carry nothing and
// are left out. Decoding fails, with the reason in `why`, for anything this codec did not write
// for that very kind of record: not Base64, damaged, truncated, or a record of another kind.
class RecordCodec {
public:
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    static std::string encode(const std::shared_ptr<PlayerData>& data);
    static std::string encode(const std::shared_ptr<MapData>& data);
    static std::string encode(const std::shared_ptr<UserOptionData>& data);
    static std::string encode(const std::shared_ptr<PermanentUserConfigData>& data);
    static std::string encode(const std::shared_ptr<PermanentUserToolData>& data);
    static std::string encode(const List<BoxData>& list);
    static std::string encode(const List<BoxItemAbst>& list);
    static std::string encode(const List<PlayerAnimalData>& list);
    static std::string encode(const List<PermanentUserAnimalData>& list);
    static std::string encode(const List<PlayerMissionData>& list);
    static std::string encode(const std::shared_ptr<DailyGiftData>& data);

    static bool decode(std::string_view text, std::shared_ptr<PlayerData>& out, std::string* why);
    static bool decode(std::string_view text, std::shared_ptr<MapData>& out, std::string* why);
    static bool decode(std::string_view text, std::shared_ptr<UserOptionData>& out, std::string* why);
    static bool decode(std::string_view text, std::shared_ptr<PermanentUserConfigData>& out,
                       std::string* why);
    static bool decode(std::string_view text, std::shared_ptr<PermanentUserToolData>& out, std::string* why);
    static bool decode(std::string_view text, List<BoxData>& out, std::string* why);
    static bool decode(std::string_view text, List<BoxItemAbst>& out, std::string* why);
    static bool decode(std::string_view text, List<PlayerAnimalData>& out, std::string* why);
    static bool decode(std::string_view text, List<PermanentUserAnimalData>& out, std::string* why);
    static bool decode(std::string_view text, List<PlayerMissionData>& out, std::string* why);
    static bool decode(std::string_view text, std::shared_ptr<DailyGiftData>& out, std::string* why);

    // Whether `text` is a sealed record whose own checksum passes, of whatever kind or format.
    static bool intact(std::string_view text);
    // Whether `text` is an intact record sealed by a newer build, in a format this one can't read.
    static bool newerFormat(std::string_view text);

    // The stored text for an already serialised record body: its envelope (format version and
    // checksum) in Base64. The fuzzers use it to reach the parsing behind the checksum.
    static std::string sealBody(std::string_view body);
};

}  // namespace Tumblepaw
