/*
 * Converts the save records to a readable JSON document and back, for records held in memory and
 * for those in the preference store. Writing goes through the toJson() overloads. Reading goes
 * through Obj, which tracks the members asked for and keeps the first error with its path. Slots
 * and eachSlot() tie each document member to its store key and record type, so dumping, loading
 * and bounds checking walk the same table. A load parses the whole document into Slots, optionally
 * checks the bounds, and only then writes to the store, so a refused document changes nothing.
 */
#include "core/SaveJson.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "core/RecordBounds.hpp"
#include "core/RecordCodec.hpp"
#include "core/SaveWrapper.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace Tumblepaw {

namespace {
using Json = nlohmann::json;
template <class T>
using List = std::vector<std::shared_ptr<T>>;

// ---- names ----

template <class E>
using EnumNames = std::vector<std::pair<E, const char*>>;

// These tables serve both directions: enumJson() looks up the text for a value and
// Obj::enumeration() the value for a text. The texts are therefore part of the document format,
// and changing one makes existing documents with the old text fail to load.
const EnumNames<BoxType> kBoxTypes = {{BoxType::BLANK, "BLANK"},
                                      {BoxType::CLOSED, "CLOSED"},
                                      {BoxType::BUILDING, "BUILDING"},
                                      {BoxType::BASKET, "BASKET"},
                                      {BoxType::ANIMAL, "ANIMAL"}};
// The texts follow the enumerators letter for letter, SPANW_LEVEL included, and the reader
// compares them exactly, so a respelled or lower-case name is refused.
const EnumNames<BasketType> kBasketTypes = {{BasketType::ANIMAL, "ANIMAL"},
                                            {BasketType::SHOPBAG, "SHOPBAG"},
                                            {BasketType::TREASURE, "TREASURE"},
                                            {BasketType::DARTS, "DARTS"},
                                            {BasketType::HOLD, "HOLD"},
                                            {BasketType::QUICK_MERGE, "QUICK_MERGE"},
                                            {BasketType::NO_ADS, "NO_ADS"},
                                            {BasketType::SPANW_LEVEL, "SPANW_LEVEL"},
                                            {BasketType::SPAWN_SPEED, "SPAWN_SPEED"},
                                            {BasketType::GIFT_RATE, "GIFT_RATE"},
                                            {BasketType::DOUBLE_MODE, "DOUBLE_MODE"}};
const EnumNames<LangType> kLangTypes = {{LangType::ENGLISH, "ENGLISH"},
                                        {LangType::JAPANESE, "JAPANESE"},
                                        {LangType::KOREAN, "KOREAN"},
                                        {LangType::CHINESE_SIMPLIFIED, "CHINESE_SIMPLIFIED"},
                                        {LangType::CHINESE_TRADITIONAL, "CHINESE_TRADITIONAL"},
                                        {LangType::FRENCH, "FRENCH"},
                                        {LangType::GERMAN, "GERMAN"},
                                        {LangType::SPANISH, "SPANISH"},
                                        {LangType::ITALIAN, "ITALIAN"},
                                        {LangType::PORTUGUESE_BR, "PORTUGUESE_BR"}};
const EnumNames<MissionCategory> kMissionCategories = {{MissionCategory::TAP, "TAP"},
                                                       {MissionCategory::LV, "LV"},
                                                       {MissionCategory::SHOP, "SHOP"},
                                                       {MissionCategory::MERGE, "MERGE"},
                                                       {MissionCategory::RETENSION, "RETENSION"}};
const EnumNames<engine::DateTime::Kind> kDateKinds = {{engine::DateTime::Kind::Unspecified, "unspecified"},
                                                      {engine::DateTime::Kind::Utc, "utc"},
                                                      {engine::DateTime::Kind::Local, "local"}};

// The "kind" tags that tell the item classes apart in a document. toJson() writes them and read()
// picks the class to create from them, so both must keep using the same constants.
constexpr const char* kAnimal = "AnimalData";
constexpr const char* kBasket = "BasketData";
constexpr const char* kBuilding = "BuildingData";

// ---- writing ----

template <class E>
Json enumJson(E value, const EnumNames<E>& names) {
    // A linear search is enough for tables this short. The number returned after it is for
    // display: Obj::enumeration() accepts nothing but the listed texts, so a document with such a
    // number is refused on loading.
    for (const auto& [v, name] : names)
        if (v == value) return name;
    // A value no member has (only a bug writes one) still shows, as its number.
    return static_cast<int32_t>(value);
}

// JSON has no notation for NaN or the infinities, and the library would print them as null. They
// are written as texts instead, which Obj::readNumber() turns back into the same values.
Json number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

Json date(const engine::DateTime& d) {
    // The library makes an object from a braced list when every entry is a pair starting with a
    // string; the other toJson() overloads rely on this too. The kind is kept beside the ticks so
    // that the date comes back complete.
    return {{"ticks", d.ticks}, {"kind", enumJson(d.kind, kDateKinds)}};
}

Json toJson(const PlayerData& r) {
    return {{"level", r.level}, {"gold", number(r.gold)}, {"lastUpdated", date(r.lastUpdated)}};
}
Json toJson(const MapData& r) {
    return {{"level", r.level}, {"point", r.point}};
}
Json toJson(const BoxData& r) {
    return {
        {"boxMasterId", r.boxMasterId}, {"x", r.x}, {"y", r.y}, {"boxType", enumJson(r.boxType, kBoxTypes)}};
}
Json toJson(const PlayerAnimalData& r) {
    return {{"level", r.level},
            {"shopCount", r.shopCount},
            {"mergeCount", r.mergeCount},
            {"lastShopRewardDate", date(r.lastShopRewardDate)}};
}
Json toJson(const UserOptionData& r) {
    return {{"lastDoubleDate", date(r.lastDoubleDate)},
            {"holdButtonFreeDate", date(r.holdButtonFreeDate)},
            {"quickMergeFreeDate", date(r.quickMergeFreeDate)},
            {"noAdsFreeDate", date(r.noAdsFreeDate)},
            {"spawnLevelFree", r.spawnLevelFree},
            {"spawnLevelFreeDate", date(r.spawnLevelFreeDate)},
            {"spawnSpeedFree", r.spawnSpeedFree},
            {"spawnSpeedFreeDate", date(r.spawnSpeedFreeDate)},
            {"giftRateFree", r.giftRateFree},
            {"giftRateFreeDate", date(r.giftRateFreeDate)}};
}
Json toJson(const PermanentUserAnimalData& r) {
    return {{"level", r.level}, {"rebirthCount", r.rebirthCount}};
}
Json toJson(const PermanentUserConfigData& r) {
    return {{"music", number(r.music)},
            {"sound", number(r.sound)},
            {"langType", enumJson(r.langType, kLangTypes)},
            {"langChosen", r.langChosen},
            {"playTime", number(r.playTime)},
            {"fastCount", number(r.fastCount)},
            {"rewardCount", r.rewardCount},
            {"registDate", date(r.registDate)},
            {"vibration", r.vibration},
            {"tapToMove", r.tapToMove},
            {"showLevels", r.showLevels},
            {"reducedMotion", r.reducedMotion},
            {"textScale", number(r.textScale)},
            {"buildingHintSeen", r.buildingHintSeen}};
}
Json toJson(const PermanentUserToolData& r) {
    // Member names must match those in the read() overload for the same type exactly, gitfRate
    // included. A name changed on one side only fails on loading as missing or unknown.
    return {{"spawnLevel", r.spawnLevel}, {"spawnSpeed", r.spawnSpeed}, {"gitfRate", r.gitfRate}};
}
Json toJson(const PlayerMissionData& r) {
    return {{"category", enumJson(r.category, kMissionCategories)},
            {"rank", r.rank},
            {"progress", r.progress},
            {"lastDate", date(r.lastDate)}};
}
Json toJson(const DailyGiftData& r) {
    return {{"day", r.day}, {"lastClaimDate", date(r.lastClaimDate)}};
}
// Null for an item of no known kind; the save format leaves those out as well.
Json toJson(const BoxItemAbst& r) {
    // The list holds items by their base class, so the concrete class is found by casting, and
    // each branch writes just the members that class has. A new item class needs a branch here, a
    // tag above and a branch in the matching read(); without the first, list() drops its items.
    if (auto* a = dynamic_cast<const AnimalData*>(&r))
        return {{"kind", kAnimal},
                {"boxMasterId", a->boxMasterId},
                {"level", a->level},
                {"attackBoxMasterId", a->attackBoxMasterId}};
    if (auto* b = dynamic_cast<const BasketData*>(&r))
        return {{"kind", kBasket},
                {"boxMasterId", b->boxMasterId},
                {"basketType", enumJson(b->basketType, kBasketTypes)},
                {"level", b->level}};
    if (auto* u = dynamic_cast<const BuildingData*>(&r))
        return {{"kind", kBuilding},
                {"boxMasterId", u->boxMasterId},
                {"level", u->level},
                {"exp", number(u->exp)},
                {"canLevelup", u->canLevelup}};
    return nullptr;
}

template <class T>
Json single(const std::shared_ptr<T>& r) {
    // A null record becomes a JSON null, which readSingle() reads back as a null pointer. That
    // differs from leaving the member out, which tells loadStore() to keep what is stored.
    return r ? toJson(*r) : Json(nullptr);
}
template <class T>
Json list(const List<T>& l) {
    Json out = Json::array();
    for (const auto& r : l) {
        // Null elements are skipped, and so are items for which toJson() gave null, so the array
        // can be shorter than the list. A list of a record, a null and another record gives two
        // elements, the second at index 1.
        if (!r) continue;
        Json j = toJson(*r);
        if (!j.is_null()) out.push_back(std::move(j));
    }
    return out;
}

// ---- reading ----

// Reads the members of one JSON object, all required, none extra. Each reader returns false once
// anything failed; the first failure is the message.
class Obj {
public:
    // The value is held by reference, so it has to outlive the reader. With anything but an object
    // the reader starts out failed, and every later read returns false without replacing this
    // message.
    Obj(const Json& v, std::string path, std::string* error) : v_(v), path_(std::move(path)), error_(error) {
        if (!v_.is_object()) fail(path_, "expected an object");
    }

    bool ok() const { return ok_; }

    bool i32(const char* name, int32_t& out) {
        const Json* v = member(name);
        if (!v) return false;
        if (!v->is_number_integer()) return fail(at(name), "expected an integer");
        // The parser stores non-negative integers as unsigned, so those are compared before any
        // conversion to a signed type. Otherwise 18446744073709551615 would turn into -1 and pass
        // as a valid int. Negative numbers take the second branch. A number written as 1.0 was
        // already refused above, because it parses as a floating-point value.
        if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}
                                    : (v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                       v->get<int64_t>() > std::numeric_limits<int32_t>::max()))
            return fail(at(name), "out of the 32-bit range");
        out = static_cast<int32_t>(v->get<int64_t>());
        return true;
    }
    bool f64(const char* name, double& out) {
        const Json* v = member(name);
        if (!v) return false;
        return readNumber(*v, at(name), out);
    }
    bool f32(const char* name, float& out) {
        double d = 0;
        if (!f64(name, d)) return false;
        // Only finite values are tested, so the infinities and NaN pass through to the float. A
        // finite 1e39 is refused, since it lies beyond the largest float of about 3.4e38 and the
        // cast below could not represent it.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return fail(at(name), "out of the float range");
        out = static_cast<float>(d);
        return true;
    }
    bool boolean(const char* name, bool& out) {
        const Json* v = member(name);
        if (!v) return false;
        if (!v->is_boolean()) return fail(at(name), "expected true or false");
        out = v->get<bool>();
        return true;
    }
    // A member later versions added: older files lack it and keep `out` as it is.
    bool optionalBoolean(const char* name, bool& out) {
        // Only absence is forgiven: a member that is there but isn't true or false still fails in
        // boolean(). The check of ok_ comes first so that an earlier failure isn't turned into
        // success here.
        if (ok_ && v_.find(name) == v_.end()) {
            seen_.emplace_back(name);
            return true;
        }
        return boolean(name, out);
    }
    template <class E>
    bool enumeration(const char* name, E& out, const EnumNames<E>& names) {
        const Json* v = member(name);
        if (!v) return false;
        // A value that isn't a text skips the search and ends in the same message as an unknown
        // name. The message lists the accepted names in table order, such as "expected one of
        // BLANK, CLOSED, BUILDING, BASKET, ANIMAL".
        if (v->is_string())
            for (const auto& [value, n] : names)
                if (v->get_ref<const std::string&>() == n) {
                    out = value;
                    return true;
                }
        std::string all;
        for (const auto& [value, n] : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return fail(at(name), "expected one of " + all);
    }
    bool date(const char* name, engine::DateTime& out) {
        const Json* v = member(name);
        if (!v) return false;
        // The date is an object of its own, so it gets its own reader with its own list of seen
        // names. That reader shares the error text but not the ok_ flag, so a failure must be
        // copied to this reader by hand. The flag is set directly instead of through fail(), which
        // would overwrite the more exact inner message, for example one about
        // "playerData.lastUpdated.ticks".
        Obj d(*v, at(name), error_);
        int64_t ticks = 0;
        engine::DateTime::Kind kind{};
        if (!d.ticks("ticks", ticks) || !d.enumeration("kind", kind, kDateKinds) || !d.done())
            return ok_ = false;
        out = {ticks, kind};
        return true;
    }
    // Reads a member with `read` when it is there; a missing one is no error.
    template <class Read>
    bool optional(const char* name, Read&& read) {
        // Once something failed, this returns false even for a missing member, so an && chain
        // can't recover halfway. When the member exists, `read` must call a reader for the same
        // name: that call records the name, and without it done() would report the member as
        // unknown.
        if (!ok_) return false;
        if (!v_.is_object() || !v_.contains(name)) {
            seen_.emplace_back(name);
            return true;
        }
        return read();
    }
    bool textScale(const char* name, float& out) {
        // The value goes to a local first, so `out` keeps its previous scale when the number is
        // readable but not one of the allowed steps.
        float s = 0;
        if (!f32(name, s)) return false;
        if (!PermanentUserConfigData::isTextScale(s)) return fail(at(name), "expected 1, 1.25 or 1.5");
        out = s;
        return true;
    }
    // A text member checked against `allowed` by the caller.
    bool text(const char* name, std::string& out) {
        const Json* v = member(name);
        if (!v) return false;
        if (!v->is_string()) return fail(at(name), "expected a text");
        out = v->get<std::string>();
        return true;
    }
    // After the readers: fails for a member nobody asked for.
    bool done() {
        if (!ok_) return false;
        // Compares every member of the object with the names the readers asked for. It has to be
        // the last call in a chain, because a member whose reader hasn't run yet would be reported
        // as unknown.
        for (auto it = v_.begin(); it != v_.end(); ++it) {
            bool known = false;
            for (const auto& s : seen_) known = known || s == it.key();
            if (!known) return fail(at(it.key().c_str()), "unknown member");
        }
        return true;
    }
    bool fail(const std::string& where, const std::string& what) {
        // Only the first failure writes the text, so the message names the original cause and not
        // a consequence. The result is always false, which lets callers write `return fail(...)`.
        // A null error pointer just drops the message.
        if (ok_ && error_) *error_ = where + ": " + what;
        ok_ = false;
        return false;
    }

private:
    std::string at(const char* name) const { return path_ + "." + name; }
    // The common entry of the readers: it stops them after a failure, records the name for done()
    // and reports a missing member. The pointer returned points into the document, so it is valid
    // only as long as the document is.
    const Json* member(const char* name) {
        if (!ok_) return nullptr;
        seen_.emplace_back(name);
        auto it = v_.find(name);
        if (it == v_.end()) {
            fail(at(name), "missing");
            return nullptr;
        }
        return &*it;
    }
    bool ticks(const char* name, int64_t& out) {
        const Json* v = member(name);
        if (!v) return false;
        // The order of the tests matters: the type comes first, then a value too large is refused
        // while still unsigned, before get<int64_t>() could turn it negative. Both ends of the
        // range, 0 and kMaxTicks, are accepted.
        if (!v->is_number_integer() ||
            (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(engine::DateTime::kMaxTicks)) ||
            v->get<int64_t>() < 0 || v->get<int64_t>() > engine::DateTime::kMaxTicks)
            return fail(at(name),
                        "expected a tick count from 0 to " + std::to_string(engine::DateTime::kMaxTicks));
        out = v->get<int64_t>();
        return true;
    }
    bool readNumber(const Json& v, const std::string& where, double& out) {
        // Integers are accepted as well, so a "gold" of 5 reads as 5.0.
        if (v.is_number()) {
            out = v.get<double>();
            return true;
        }
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // The comma operator assigns first and then returns true. The three spellings are
            // exactly those number() writes; any other text, even a quoted "5", is refused.
            if (s == "nan") return out = std::numeric_limits<double>::quiet_NaN(), true;
            if (s == "inf") return out = std::numeric_limits<double>::infinity(), true;
            if (s == "-inf") return out = -std::numeric_limits<double>::infinity(), true;
        }
        return fail(where, "expected a number (or \"nan\", \"inf\", \"-inf\")");
    }

    const Json& v_;
    std::string path_;
    std::string* error_;
    bool ok_ = true;
    std::vector<std::string> seen_;
};

bool read(const Json& v, const std::string& path, std::string* e, PlayerData& r) {
    Obj o(v, path, e);
    // The && chain stops at the first failing reader, so the order of the calls decides which
    // error is reported. Members read before the failure are already in `r`; the callers discard
    // such a half-filled record. The other read() overloads work the same way.
    return o.i32("level", r.level) && o.f64("gold", r.gold) && o.date("lastUpdated", r.lastUpdated) &&
           o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, MapData& r) {
    Obj o(v, path, e);
    return o.i32("level", r.level) && o.i32("point", r.point) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, BoxData& r) {
    Obj o(v, path, e);
    return o.i32("boxMasterId", r.boxMasterId) && o.i32("x", r.x) && o.i32("y", r.y) &&
           o.enumeration("boxType", r.boxType, kBoxTypes) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, PlayerAnimalData& r) {
    Obj o(v, path, e);
    return o.i32("level", r.level) && o.i32("shopCount", r.shopCount) && o.i32("mergeCount", r.mergeCount) &&
           o.date("lastShopRewardDate", r.lastShopRewardDate) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, UserOptionData& r) {
    Obj o(v, path, e);
    return o.date("lastDoubleDate", r.lastDoubleDate) && o.date("holdButtonFreeDate", r.holdButtonFreeDate) &&
           o.date("quickMergeFreeDate", r.quickMergeFreeDate) && o.date("noAdsFreeDate", r.noAdsFreeDate) &&
           o.i32("spawnLevelFree", r.spawnLevelFree) && o.date("spawnLevelFreeDate", r.spawnLevelFreeDate) &&
           o.i32("spawnSpeedFree", r.spawnSpeedFree) && o.date("spawnSpeedFreeDate", r.spawnSpeedFreeDate) &&
           o.i32("giftRateFree", r.giftRateFree) && o.date("giftRateFreeDate", r.giftRateFreeDate) &&
           o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, PermanentUserAnimalData& r) {
    Obj o(v, path, e);
    return o.i32("level", r.level) && o.i32("rebirthCount", r.rebirthCount) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, PermanentUserConfigData& r) {
    Obj o(v, path, e);
    // An option added to this record later has to be read as optional, like the ones below, or
    // documents written before it existed would stop loading. The earlier members stay required.
    return o.f32("music", r.music) && o.f32("sound", r.sound) &&
           o.enumeration("langType", r.langType, kLangTypes) &&
           o.optionalBoolean("langChosen", r.langChosen) && o.f64("playTime", r.playTime) &&
           o.f64("fastCount", r.fastCount) && o.i32("rewardCount", r.rewardCount) &&
           o.date("registDate", r.registDate) && o.boolean("vibration", r.vibration) &&
           // Dumps from before the comfort options leave them at their defaults.
           o.optional("tapToMove", [&] { return o.boolean("tapToMove", r.tapToMove); }) &&
           o.optional("showLevels", [&] { return o.boolean("showLevels", r.showLevels); }) &&
           o.optional("reducedMotion", [&] { return o.boolean("reducedMotion", r.reducedMotion); }) &&
           o.optional("textScale", [&] { return o.textScale("textScale", r.textScale); }) &&
           o.optionalBoolean("buildingHintSeen", r.buildingHintSeen) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, PermanentUserToolData& r) {
    Obj o(v, path, e);
    return o.i32("spawnLevel", r.spawnLevel) && o.i32("spawnSpeed", r.spawnSpeed) &&
           o.i32("gitfRate", r.gitfRate) && o.done();
}
bool read(const Json& v, const std::string& path, std::string* e, PlayerMissionData& r) {
    Obj o(v, path, e);
    if (!(o.enumeration("category", r.category, kMissionCategories) && o.i32("rank", r.rank) &&
          o.i32("progress", r.progress) && o.date("lastDate", r.lastDate) && o.done()))
        return false;
    // These checks run after done() has passed, so ok_ is still true and fail() records their
    // message. A rank of -1 in the first list element gives "playerMissionDataList[0].rank:
    // expected 0 or more".
    if (r.rank < 0) return o.fail(path + ".rank", "expected 0 or more");
    if (r.progress < 0) return o.fail(path + ".progress", "expected 0 or more");
    return true;
}
bool read(const Json& v, const std::string& path, std::string* e, DailyGiftData& r) {
    Obj o(v, path, e);
    if (!(o.i32("day", r.day) && o.date("lastClaimDate", r.lastClaimDate) && o.done())) return false;
    if (r.day < 0 || r.day > 7) return o.fail(path + ".day", "expected 0 (never claimed) to 7");
    return true;
}
bool read(const Json& v, const std::string& path, std::string* e, std::shared_ptr<BoxItemAbst>& out) {
    // Takes a pointer instead of a record because the class to create is known only after "kind"
    // is read. done() is called inside each branch since the allowed members depend on the class:
    // an "exp" is accepted for kBuilding and refused for kAnimal. `out` is set only after the
    // whole item has been read.
    Obj o(v, path, e);
    std::string kind;
    if (!o.text("kind", kind)) return false;
    if (kind == kAnimal) {
        auto a = std::make_shared<AnimalData>();
        if (!(o.i32("boxMasterId", a->boxMasterId) && o.i32("level", a->level) &&
              o.i32("attackBoxMasterId", a->attackBoxMasterId) && o.done()))
            return false;
        out = a;
    } else if (kind == kBasket) {
        auto b = std::make_shared<BasketData>();
        if (!(o.i32("boxMasterId", b->boxMasterId) &&
              o.enumeration("basketType", b->basketType, kBasketTypes) && o.i32("level", b->level) &&
              o.done()))
            return false;
        out = b;
    } else if (kind == kBuilding) {
        auto u = std::make_shared<BuildingData>();
        if (!(o.i32("boxMasterId", u->boxMasterId) && o.i32("level", u->level) && o.f64("exp", u->exp) &&
              o.boolean("canLevelup", u->canLevelup) && o.done()))
            return false;
        out = u;
    } else {
        return o.fail(path + ".kind",
                      std::string("expected one of ") + kAnimal + ", " + kBasket + ", " + kBuilding);
    }
    return true;
}

template <class T>
bool readSingle(const Json& v, const std::string& path, std::string* e, std::shared_ptr<T>& out) {
    // Null is a valid value for a single record and is kept as a null pointer. Otherwise the
    // record is built aside and handed over only when complete.
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    auto r = std::make_shared<T>();
    if (!read(v, path, e, *r)) return false;
    out = std::move(r);
    return true;
}

template <class T>
bool readElement(const Json& v, const std::string& path, std::string* e, std::shared_ptr<T>& out) {
    // Unlike readSingle(), a null is not accepted here: it reaches Obj, which expects an object.
    // The record starts with its defaults, which remain for optional members that are missing.
    out = std::make_shared<T>();
    return read(v, path, e, *out);
}
// Overload resolution prefers this plain function to the template above, so box items go through
// the reader that chooses the concrete class by "kind".
bool readElement(const Json& v, const std::string& path, std::string* e, std::shared_ptr<BoxItemAbst>& out) {
    return read(v, path, e, out);
}

template <class T>
bool readList(const Json& v, const std::string& path, std::string* e, List<T>& out) {
    if (!v.is_array()) {
        if (e) *e = path + ": expected an array";
        return false;
    }
    out.clear();
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        std::shared_ptr<T> r;
        // The index goes into the path, so an error reads like "boxDataList[2].x: missing". The
        // first bad element ends the whole list; the elements before it stay in `out`, which the
        // caller then drops.
        if (!readElement(v[i], path + "[" + std::to_string(i) + "]", e, r)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

// ---- the members ----

// What a document or the store holds; a member left empty is not there.
struct Slots {
    // Two levels of absence matter here: an empty optional means the member wasn't given, while an
    // optional holding a null pointer or an empty list is a value of its own and gets stored.
    std::optional<std::shared_ptr<PlayerData>> playerData;
    std::optional<std::shared_ptr<MapData>> mapData;
    std::optional<List<BoxData>> boxDataList;
    std::optional<List<BoxItemAbst>> boxItemDataList;
    std::optional<List<PlayerAnimalData>> playerAnimalDataList;
    std::optional<std::shared_ptr<UserOptionData>> userOptionData;
    std::optional<List<PermanentUserAnimalData>> userAnimalDataList;
    std::optional<std::shared_ptr<PermanentUserConfigData>> userConfigData;
    std::optional<std::shared_ptr<PermanentUserToolData>> userToolData;
    std::optional<List<PlayerMissionData>> playerMissionDataList;
    std::optional<std::shared_ptr<DailyGiftData>> dailyGiftData;
};

// Calls f(member name, store key suffix, slot) for every member in store order.
template <class S, class F>
void eachSlot(S& s, F&& f) {
    // The slots have different types, so `f` has to be a generic callable. A new record type needs
    // a slot in Slots and a line here, and also an entry in dumpRecords() and in the Records built
    // by withinBounds(), which list the members themselves.
    f("playerData", DatabaseManager::PLAYER_DATA, s.playerData);
    f("mapData", DatabaseManager::MAP_DATA, s.mapData);
    f("boxDataList", DatabaseManager::BOX_DATA, s.boxDataList);
    f("boxItemDataList", DatabaseManager::BOX_ITEM_DATA, s.boxItemDataList);
    f("playerAnimalDataList", DatabaseManager::PLAYER_ANIMAL_DATA, s.playerAnimalDataList);
    f("userOptionData", DatabaseManager::USER_OPTION_DATA, s.userOptionData);
    f("userAnimalDataList", DatabaseManager::USER_ANIMAL_DATA, s.userAnimalDataList);
    f("userConfigData", DatabaseManager::USER_CONFIG_DATA, s.userConfigData);
    f("userToolData", DatabaseManager::USER_TOOL_DATA, s.userToolData);
    f("playerMissionDataList", DatabaseManager::PLAYER_MISSION_DATA, s.playerMissionDataList);
    f("dailyGiftData", DatabaseManager::DAILY_GIFT_DATA, s.dailyGiftData);
}

template <class T>
Json toJson(const std::shared_ptr<T>& r) {
    // This overload and the next give pointers and lists the same call, so the generic lambda in
    // dumpStore() needn't know which of the two a slot holds. readMember() and store() are paired
    // for the same reason.
    return single(r);
}
template <class T>
Json toJson(const List<T>& l) {
    return list(l);
}

template <class T>
bool readMember(const Json& v, const std::string& path, std::string* e, std::shared_ptr<T>& out) {
    return readSingle(v, path, e, out);
}
template <class T>
bool readMember(const Json& v, const std::string& path, std::string* e, List<T>& out) {
    return readList(v, path, e, out);
}

// The document's members, and the stored records for those it leaves out, within the bounds. A
// stored record that can't be decoded counts as missing, as it would at the next start.
bool withinBounds(const Slots& slots, const RecordLimits& limits, std::string* error) {
    // Works on a copy because the gaps are filled from the store below. Filling `slots` itself
    // would make loadStore() write back members the document never contained. The copy shares the
    // records through their pointers and doesn't duplicate them.
    Slots all = slots;
    eachSlot(all, [](const char*, const char* suffix, auto& slot) {
        if (slot) return;
        // Starts as a null pointer or an empty list, and stays so when the store has no such key.
        // After this loop every slot holds a value, which the dereferencing below depends on.
        typename std::decay_t<decltype(slot)>::value_type value{};
        std::string key = DatabaseManager::key(suffix);
        std::string why;
        if (SaveWrapper::hasKey(key)) RecordCodec::decode(SaveWrapper::getString(key), value, &why);
        slot = std::move(value);
    });
    // The values are matched to the fields of Records by position, so the order here must follow
    // that struct.
    RecordBounds::Records records{*all.playerData,           *all.mapData,
                                  *all.boxDataList,          *all.boxItemDataList,
                                  *all.playerAnimalDataList, *all.userOptionData,
                                  *all.userAnimalDataList,   *all.userConfigData,
                                  *all.userToolData,         *all.playerMissionDataList,
                                  *all.dailyGiftData};
    return RecordBounds::check(records, limits, error);
}

template <class T>
void store(const std::string& key, const std::shared_ptr<T>& r) {
    SaveWrapper::setData(key, r);
}
template <class T>
void store(const std::string& key, const List<T>& l) {
    SaveWrapper::setList(key, l);
}
}  // namespace

Json SaveJson::dumpRecords(const DatabaseManager& db) {
    // Every member is written, a null record as null and an empty list as an empty array.
    // dumpStore() instead leaves out what has no stored value, so loading this document replaces
    // all the stored records while loading that one touches only those it names.
    return {{"playerData", single(db.playerData)},
            {"mapData", single(db.mapData)},
            {"boxDataList", list(db.boxDataList)},
            {"boxItemDataList", list(db.boxItemDataList)},
            {"playerAnimalDataList", list(db.playerAnimalDataList)},
            {"userOptionData", single(db.userOptionData)},
            {"userAnimalDataList", list(db.userAnimalDataList)},
            {"userConfigData", single(db.userConfigData)},
            {"userToolData", single(db.userToolData)},
            {"playerMissionDataList", list(db.playerMissionDataList)},
            {"dailyGiftData", single(db.dailyGiftData)}};
}

Json SaveJson::dumpStore() {
    Json out = Json::object();
    Slots slots;
    eachSlot(slots, [&](const char* name, const char* suffix, auto& slot) {
        std::string key = DatabaseManager::key(suffix);
        if (!SaveWrapper::hasKey(key)) return;
        // The slot serves only to supply the type to decode into; `slots` itself stays empty. One
        // record that can't be decoded is logged and skipped, and the remaining ones are still
        // dumped.
        typename std::decay_t<decltype(slot)>::value_type value;
        std::string why;
        if (!RecordCodec::decode(SaveWrapper::getString(key), value, &why)) {
            engine::log::warning("can't decode the saved value of {} ({}); left out of the dump", key, why);
            return;
        }
        out[name] = toJson(value);
    });
    return out;
}

Json SaveJson::parseDocument(std::istream& in, std::string* error) {
    // Where the parser is: one frame per open object or array.
    struct Frame {
        // The keys already met in this object, the latest key, and for arrays the index of the
        // current element. The index starts at -1 so that the first element raises it to 0.
        bool array = false;
        std::set<std::string> keys;
        std::string key;
        long index = -1;
    };
    // The library keeps just one value for a repeated key and reports nothing, so the repeats have
    // to be caught while parsing. The stack of frames exists to find them and to say where they
    // are.
    std::vector<Frame> frames;
    std::string duplicate;
    auto path = [&] {
        std::string p;
        // Each step describes how frame i is reached from its parent, so the path ends at the
        // innermost open container. For a second "x" in the first object of boxDataList, the root
        // adds "boxDataList" and the array adds "[0]"; the key handler appends ".x" to that.
        for (size_t i = 1; i < frames.size(); ++i) {
            const Frame& parent = frames[i - 1];
            p +=
                parent.array ? "[" + std::to_string(parent.index) + "]" : (p.empty() ? "" : ".") + parent.key;
        }
        return p;
    };
    auto element = [&] {
        if (!frames.empty() && frames.back().array) ++frames.back().index;
    };
    Json::parser_callback_t cb = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Counts the new container as an element of its parent, so it must run before the
                // push; afterwards it would see the new frame instead.
                element();
                frames.push_back({event == Json::parse_event_t::array_start, {}, {}, -1});
                break;
            case Json::parse_event_t::key: {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                // insert() reports false for a key this object already has. Only the first repeat
                // is kept for the message, and parsing goes on, so a syntax error later in the
                // text still takes precedence as "not JSON".
                if (!f.keys.insert(f.key).second && duplicate.empty()) {
                    std::string at = path();
                    duplicate = (at.empty() ? "" : at + ".") + f.key + ": given twice";
                }
                break;
            }
            case Json::parse_event_t::value:
                element();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
        }
        return true;
    };
    // The last argument turns exceptions off: bad syntax yields a discarded value instead. A
    // repeated key returns the same kind of value below, so callers need only test is_discarded(),
    // and loadStore() refuses it too because it isn't an object.
    Json doc = Json::parse(in, cb, false);
    if (doc.is_discarded()) {
        if (error) *error = "not JSON";
        return doc;
    }
    if (!duplicate.empty()) {
        if (error) *error = duplicate;
        return Json(Json::value_t::discarded);
    }
    return doc;
}

bool SaveJson::loadStore(const Json& doc, std::string* error, const RecordLimits* limits) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!doc.is_object()) return fail("document: expected a JSON object");
    Slots slots;
    bool ok = true;
    size_t known = 0;
    eachSlot(slots, [&](const char* name, const char*, auto& slot) {
        auto it = doc.find(name);
        // eachSlot() can't be stopped early, so after a failure the remaining calls return at once
        // and the first error text survives.
        if (!ok || it == doc.end()) return;
        ++known;
        typename std::decay_t<decltype(slot)>::value_type value;
        if (!readMember(*it, name, error, value)) {
            ok = false;
            return;
        }
        slot = std::move(value);
    });
    if (!ok) return false;
    // Each slot found counts once, so the totals differ exactly when the document has a member no
    // slot matches. With three members of which two are known, the loop below looks for the third
    // and names it.
    if (known != doc.size()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            bool isSlot = false;
            eachSlot(slots,
                     [&](const char* name, const char*, auto&) { isSlot = isSlot || it.key() == name; });
            if (!isSlot) return fail(it.key() + ": unknown member");
        }
    }
    // Runs before the first write, so a document outside the limits leaves the store as it was.
    // Passing null limits skips the check.
    if (limits && !withinBounds(slots, *limits, error)) return false;
    // Members the document left out keep their stored values. An empty document is therefore
    // accepted and writes no record. The flush comes after the loop so that it covers all the
    // writes together.
    eachSlot(slots, [](const char*, const char* suffix, auto& slot) {
        if (slot) store(DatabaseManager::key(suffix), *slot);
    });
    engine::PreferenceStore::instance().flush();
    return true;
}

}  // namespace Tumblepaw
