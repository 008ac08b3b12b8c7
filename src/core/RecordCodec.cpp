/*
 * Turns saved records into text and back. Encoding copies a record field by field into a protobuf
 * message, places it in its slot of a Saved message, then wraps those bytes with a format version
 * and a CRC-32 and writes the whole as Base64. Decoding goes back through `open`, which tests each
 * layer and gives the reason when it refuses; the caller's output is replaced only after that has
 * succeeded. The `put` and `get` overloads form pairs that must cover the same fields. Whether a
 * value lies in range is not judged here.
 */
#include "core/RecordCodec.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "core/Base64.hpp"
#include "core/Records.pb.h"

namespace Tumblepaw {

namespace {
// Written into each envelope. `open` accepts this number alone, so raising it makes existing saves
// unreadable unless `open` also learns to take the older ones.
constexpr uint32_t kFormatVersion = 1;

// Lookup table for the common reflected CRC-32, worked out at compile time. Each entry is what one
// byte value becomes after eight single-bit steps.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // The low bit decides whether the polynomial is mixed in after the shift. For i = 128,
        // seven plain shifts leave 1, and the eighth step then gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// The usual CRC-32, with all bits set at the start and inverted at the end: the text "123456789"
// gives 0xCBF43926, and empty input gives 0.
uint32_t crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- records to messages ----

void put(pb::Date* m, const engine::DateTime& d) {
    m->set_ticks(d.ticks);
    // Enums are saved as their numbers, here and in the records below, so renumbering an
    // enumerator changes the meaning of saves already written.
    m->set_kind(static_cast<int32_t>(d.kind));
}
// No range is tested: a kind outside the enum passes through the cast, and the `date` step in
// RecordBounds is what catches it.
engine::DateTime get(const pb::Date& m) {
    return {m.ticks(), static_cast<engine::DateTime::Kind>(m.kind())};
}

// A new field needs a line in both `put` and `get`. With only one of them, the value is lost
// between saving and loading without an error.
void put(pb::PlayerData* m, const PlayerData& r) {
    m->set_level(r.level);
    m->set_gold(r.gold);
    put(m->mutable_last_updated(), r.lastUpdated);
}
void get(const pb::PlayerData& m, PlayerData& r) {
    r.level = m.level();
    r.gold = m.gold();
    // When the message carries no date, protobuf hands out the default instance, so this reads
    // default values and doesn't fail.
    r.lastUpdated = get(m.last_updated());
}

void put(pb::MapData* m, const MapData& r) {
    m->set_level(r.level);
    m->set_point(r.point);
}
void get(const pb::MapData& m, MapData& r) {
    r.level = m.level();
    r.point = m.point();
}

void put(pb::UserOptionData* m, const UserOptionData& r) {
    put(m->mutable_last_double_date(), r.lastDoubleDate);
    put(m->mutable_hold_button_free_date(), r.holdButtonFreeDate);
    put(m->mutable_quick_merge_free_date(), r.quickMergeFreeDate);
    put(m->mutable_no_ads_free_date(), r.noAdsFreeDate);
    m->set_spawn_level_free(r.spawnLevelFree);
    put(m->mutable_spawn_level_free_date(), r.spawnLevelFreeDate);
    m->set_spawn_speed_free(r.spawnSpeedFree);
    put(m->mutable_spawn_speed_free_date(), r.spawnSpeedFreeDate);
    m->set_gift_rate_free(r.giftRateFree);
    put(m->mutable_gift_rate_free_date(), r.giftRateFreeDate);
}
void get(const pb::UserOptionData& m, UserOptionData& r) {
    r.lastDoubleDate = get(m.last_double_date());
    r.holdButtonFreeDate = get(m.hold_button_free_date());
    r.quickMergeFreeDate = get(m.quick_merge_free_date());
    r.noAdsFreeDate = get(m.no_ads_free_date());
    r.spawnLevelFree = m.spawn_level_free();
    r.spawnLevelFreeDate = get(m.spawn_level_free_date());
    r.spawnSpeedFree = m.spawn_speed_free();
    r.spawnSpeedFreeDate = get(m.spawn_speed_free_date());
    r.giftRateFree = m.gift_rate_free();
    r.giftRateFreeDate = get(m.gift_rate_free_date());
}

void put(pb::PermanentUserConfigData* m, const PermanentUserConfigData& r) {
    m->set_music(r.music);
    m->set_sound(r.sound);
    m->set_lang_type(static_cast<int32_t>(r.langType));
    m->set_lang_chosen(r.langChosen);
    m->set_play_time(r.playTime);
    m->set_fast_count(r.fastCount);
    m->set_reward_count(r.rewardCount);
    put(m->mutable_regist_date(), r.registDate);
    m->set_vibration(r.vibration);
    m->set_tap_to_move(r.tapToMove);
    m->set_show_levels(r.showLevels);
    m->set_reduced_motion(r.reducedMotion);
    m->set_text_scale(r.textScale);
    m->set_building_hint_seen(r.buildingHintSeen);
}
void get(const pb::PermanentUserConfigData& m, PermanentUserConfigData& r) {
    r.music = m.music();
    r.sound = m.sound();
    r.langType = static_cast<LangType>(m.lang_type());
    r.langChosen = m.lang_chosen();
    r.playTime = m.play_time();
    r.fastCount = m.fast_count();
    r.rewardCount = m.reward_count();
    r.registDate = get(m.regist_date());
    r.vibration = m.vibration();
    r.tapToMove = m.tap_to_move();
    r.showLevels = m.show_levels();
    r.reducedMotion = m.reduced_motion();
    // Presence is tested because a missing number would read as the field's default and then be
    // taken for a stored size. Without one the scale is 1.
    r.textScale = m.has_text_scale() ? PermanentUserConfigData::nearestTextScale(m.text_scale()) : 1.0f;
    r.buildingHintSeen = m.building_hint_seen();
}

void put(pb::PermanentUserToolData* m, const PermanentUserToolData& r) {
    m->set_spawn_level(r.spawnLevel);
    m->set_spawn_speed(r.spawnSpeed);
    m->set_gitf_rate(r.gitfRate);
}
void get(const pb::PermanentUserToolData& m, PermanentUserToolData& r) {
    r.spawnLevel = m.spawn_level();
    r.spawnSpeed = m.spawn_speed();
    r.gitfRate = m.gitf_rate();
}

void put(pb::BoxData* m, const BoxData& r) {
    m->set_box_master_id(r.boxMasterId);
    m->set_x(r.x);
    m->set_y(r.y);
    m->set_box_type(static_cast<int32_t>(r.boxType));
}
void get(const pb::BoxData& m, BoxData& r) {
    r.boxMasterId = m.box_master_id();
    r.x = m.x();
    r.y = m.y();
    r.boxType = static_cast<BoxType>(m.box_type());
}

void put(pb::PlayerAnimalData* m, const PlayerAnimalData& r) {
    m->set_level(r.level);
    m->set_shop_count(r.shopCount);
    m->set_merge_count(r.mergeCount);
    put(m->mutable_last_shop_reward_date(), r.lastShopRewardDate);
}
void get(const pb::PlayerAnimalData& m, PlayerAnimalData& r) {
    r.level = m.level();
    r.shopCount = m.shop_count();
    r.mergeCount = m.merge_count();
    r.lastShopRewardDate = get(m.last_shop_reward_date());
}

void put(pb::PermanentUserAnimalData* m, const PermanentUserAnimalData& r) {
    m->set_level(r.level);
    m->set_rebirth_count(r.rebirthCount);
}
void get(const pb::PermanentUserAnimalData& m, PermanentUserAnimalData& r) {
    r.level = m.level();
    r.rebirthCount = m.rebirth_count();
}

void put(pb::PlayerMissionData* m, const PlayerMissionData& r) {
    m->set_category(static_cast<int32_t>(r.category));
    m->set_rank(r.rank);
    m->set_progress(r.progress);
    put(m->mutable_last_date(), r.lastDate);
}
void get(const pb::PlayerMissionData& m, PlayerMissionData& r) {
    r.category = static_cast<MissionCategory>(m.category());
    r.rank = m.rank();
    r.progress = m.progress();
    r.lastDate = get(m.last_date());
}

void put(pb::DailyGiftData* m, const DailyGiftData& r) {
    m->set_day(r.day);
    put(m->mutable_last_claim_date(), r.lastClaimDate);
}
void get(const pb::DailyGiftData& m, DailyGiftData& r) {
    r.day = m.day();
    r.lastClaimDate = get(m.last_claim_date());
}

// False for an item of a kind the save format doesn't know (nothing else derives from the base).
bool put(pb::BoxItem* m, const BoxItemAbst& r) {
    // The tile id sits beside the kind and not inside it, so it is set before the kind is known.
    // When the result is false, the message already holds the id and the caller has to take it out
    // again.
    m->set_box_master_id(r.boxMasterId);
    if (auto* a = dynamic_cast<const AnimalData*>(&r)) {
        // Calling mutable_animal is what selects the kind, so an animal whose fields all have
        // default values still comes back as an animal. The other two branches work the same way.
        auto* k = m->mutable_animal();
        k->set_level(a->level);
        k->set_attack_box_master_id(a->attackBoxMasterId);
    } else if (auto* b = dynamic_cast<const BasketData*>(&r)) {
        auto* k = m->mutable_basket();
        k->set_basket_type(static_cast<int32_t>(b->basketType));
        k->set_level(b->level);
    } else if (auto* u = dynamic_cast<const BuildingData*>(&r)) {
        auto* k = m->mutable_building();
        k->set_level(u->level);
        k->set_exp(u->exp);
        k->set_can_levelup(u->canLevelup);
    } else {
        return false;
    }
    return true;
}
std::shared_ptr<BoxItemAbst> get(const pb::BoxItem& m) {
    std::shared_ptr<BoxItemAbst> out;
    switch (m.kind_case()) {
        case pb::BoxItem::kAnimal: {
            auto a = std::make_shared<AnimalData>();
            a->level = m.animal().level();
            a->attackBoxMasterId = m.animal().attack_box_master_id();
            out = a;
            break;
        }
        case pb::BoxItem::kBasket: {
            auto b = std::make_shared<BasketData>();
            b->basketType = static_cast<BasketType>(m.basket().basket_type());
            b->level = m.basket().level();
            out = b;
            break;
        }
        case pb::BoxItem::kBuilding: {
            auto u = std::make_shared<BuildingData>();
            u->level = m.building().level();
            u->exp = m.building().exp();
            u->canLevelup = m.building().can_levelup();
            out = u;
            break;
        }
        // A kind added by a later schema looks like this too: protobuf sets the unknown field
        // aside and leaves the kind unset.
        case pb::BoxItem::KIND_NOT_SET:
            return nullptr;
    }
    // Shared by the three kinds. `out` is set by now, since the case without an object has already
    // returned.
    out->boxMasterId = m.box_master_id();
    return out;
}

// ---- envelope ----

std::string seal(const pb::Saved& saved) {
    std::string body;
    saved.SerializeToString(&body);
    return RecordCodec::sealBody(body);
}

// A caller that doesn't want the reason passes null. Used as `return fail(...), std::nullopt`, it
// sets the reason and leaves in one statement.
void fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// The field name from the schema, for messages such as "holds map_data instead of player_data".
// The pointer belongs to the generated descriptor, so the caller must not free it.
const char* caseName(pb::Saved::ContentCase c) {
    if (c == pb::Saved::CONTENT_NOT_SET) return "nothing";
    const auto* field = pb::Saved::descriptor()->FindFieldByNumber(static_cast<int>(c));
    return field ? field->name().c_str() : "an unknown record";
}

// The Saved message under `text`, when it is intact and holds the `expected` kind of record.
std::optional<pb::Saved> open(std::string_view text, pb::Saved::ContentCase expected, std::string* why) {
    // The layers are tested from the outside in, each test building on the one before: the body is
    // parsed only once its checksum matches.
    if (text.empty()) return fail(why, "empty value"), std::nullopt;
    std::optional<std::string> bytes = Base64::decode(text);
    if (!bytes) return fail(why, "not Base64"), std::nullopt;
    pb::Envelope env;
    if (!env.ParseFromString(*bytes)) return fail(why, "not a saved record"), std::nullopt;
    // Tested before the checksum, so text from another format is reported as such whatever its
    // checksum says.
    if (env.version() != kFormatVersion) {
        fail(why, "unknown format version " + std::to_string(env.version()));
        return std::nullopt;
    }
    if (crc32(env.body()) != env.checksum()) return fail(why, "checksum mismatch"), std::nullopt;
    pb::Saved saved;
    if (!saved.ParseFromString(env.body())) return fail(why, "damaged record"), std::nullopt;
    // Catches an intact value of the wrong kind, such as map data where player data belongs.
    // Without this, the accessor would return an empty default and decodeSingle would take the
    // record for a null one.
    if (saved.content_case() != expected) {
        fail(why,
             std::string("holds ") + caseName(saved.content_case()) + " instead of " + caseName(expected));
        return std::nullopt;
    }
    return saved;
}

template <class Record, class Slot>
void encodeSingle(const std::shared_ptr<Record>& data, Slot* slot) {
    // A null record leaves the slot without a value. The caller's mutable_ call has already
    // selected the slot, so the text still tells which record it is for.
    if (data) put(slot->mutable_value(), *data);
}

template <class Record, class Slot>
void decodeSingle(const Slot& slot, std::shared_ptr<Record>& out) {
    // No value is a valid result and not an error: it is how a null record was saved, and decode
    // returns true for it.
    if (!slot.has_value()) {
        out = nullptr;
        return;
    }
    auto r = std::make_shared<Record>();
    get(slot.value(), *r);
    out = std::move(r);
}

template <class Record, class ListMsg>
void encodeList(const RecordCodec::List<Record>& list, ListMsg* msg) {
    msg->mutable_items()->Reserve(static_cast<int>(list.size()));
    // Null entries are skipped, so a list of three with a gap in the middle comes back with two.
    // Positions therefore don't survive a save when there are gaps.
    for (const auto& r : list)
        if (r) put(msg->add_items(), *r);
}

template <class Record, class ListMsg>
void decodeList(const ListMsg& msg, RecordCodec::List<Record>& out) {
    // Filled on the side and moved over at the end, so `out` is replaced as a whole and never
    // added to.
    RecordCodec::List<Record> list;
    list.reserve(static_cast<size_t>(msg.items_size()));
    for (const auto& m : msg.items()) {
        auto r = std::make_shared<Record>();
        get(m, *r);
        list.push_back(std::move(r));
    }
    out = std::move(list);
}
}  // namespace

// ---- single records ----

#define TUMBLEPAW_SINGLE(Type, field, Case)                                                         \
    std::string RecordCodec::encode(const std::shared_ptr<Type>& data) {                            \
        pb::Saved saved;                                                                            \
        encodeSingle(data, saved.mutable_##field());                                                \
        return seal(saved);                                                                         \
    }                                                                                               \
    bool RecordCodec::decode(std::string_view text, std::shared_ptr<Type>& out, std::string* why) { \
        std::optional<pb::Saved> saved = open(text, pb::Saved::Case, why);                          \
        if (!saved) return false;                                                                   \
        decodeSingle(saved->field(), out);                                                          \
        return true;                                                                                \
    }

// Each line defines one encode and decode pair. The slot and the content case must belong
// together: with a mismatched pair, `open` would refuse what the matching encode wrote. When
// `open` refuses, `out` keeps its old value.
TUMBLEPAW_SINGLE(PlayerData, player_data, kPlayerData)
TUMBLEPAW_SINGLE(MapData, map_data, kMapData)
TUMBLEPAW_SINGLE(UserOptionData, user_option_data, kUserOptionData)
TUMBLEPAW_SINGLE(PermanentUserConfigData, user_config_data, kUserConfigData)
TUMBLEPAW_SINGLE(PermanentUserToolData, user_tool_data, kUserToolData)
TUMBLEPAW_SINGLE(DailyGiftData, daily_gift_data, kDailyGiftData)

#define TUMBLEPAW_LIST(Type, field, Case)                                                \
    std::string RecordCodec::encode(const List<Type>& list) {                            \
        pb::Saved saved;                                                                 \
        encodeList(list, saved.mutable_##field());                                       \
        return seal(saved);                                                              \
    }                                                                                    \
    bool RecordCodec::decode(std::string_view text, List<Type>& out, std::string* why) { \
        std::optional<pb::Saved> saved = open(text, pb::Saved::Case, why);               \
        if (!saved) return false;                                                        \
        decodeList(saved->field(), out);                                                 \
        return true;                                                                     \
    }

TUMBLEPAW_LIST(BoxData, box_data_list, kBoxDataList)
TUMBLEPAW_LIST(PlayerAnimalData, player_animal_data_list, kPlayerAnimalDataList)
TUMBLEPAW_LIST(PermanentUserAnimalData, user_animal_data_list, kUserAnimalDataList)
TUMBLEPAW_LIST(PlayerMissionData, player_mission_data_list, kPlayerMissionDataList)

#undef TUMBLEPAW_SINGLE
#undef TUMBLEPAW_LIST

// ---- board items: mixed kinds ----

std::string RecordCodec::encode(const List<BoxItemAbst>& list) {
    pb::Saved saved;
    // Selects the content case even for an empty list, so the text can still be read back as a
    // list of board items.
    auto* msg = saved.mutable_box_item_list();
    msg->mutable_items()->Reserve(static_cast<int>(list.size()));
    for (const auto& r : list) {
        if (!r) continue;
        // The message is added before the kind is known, so an item `put` doesn't recognise is
        // taken off the end again. Left in, it would have no kind and make decode refuse the whole
        // list.
        if (!put(msg->add_items(), *r)) msg->mutable_items()->RemoveLast();
    }
    return seal(saved);
}

// All or nothing: one item without a kind rejects the list, and `out` stays as it was.
bool RecordCodec::decode(std::string_view text, List<BoxItemAbst>& out, std::string* why) {
    std::optional<pb::Saved> saved = open(text, pb::Saved::kBoxItemList, why);
    if (!saved) return false;
    List<BoxItemAbst> list;
    list.reserve(static_cast<size_t>(saved->box_item_list().items_size()));
    for (const auto& m : saved->box_item_list().items()) {
        std::shared_ptr<BoxItemAbst> item = get(m);
        if (!item) {
            // The items before this one were all added, so the list's size is the index of this
            // one: after two good items the message names board item 2.
            fail(why, "board item " + std::to_string(list.size()) + " has no kind");
            return false;
        }
        list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
}

namespace {
// Tests the outer layer and doesn't parse the body; versions other than the current one pass. An
// empty envelope would pass the checksum test, because the CRC of no bytes is 0 and so is an unset
// checksum, which leaves the version to tell it apart.
std::optional<pb::Envelope> envelope(std::string_view text) {
    std::optional<std::string> bytes = Base64::decode(text);
    pb::Envelope env;
    // Version 0 is no version at all: random bytes that happen to parse as an empty envelope.
    if (!bytes || !env.ParseFromString(*bytes) || env.version() == 0 || crc32(env.body()) != env.checksum())
        return std::nullopt;
    return env;
}
}  // namespace

// True for any kind of record and for other format versions, so it doesn't promise that decode
// will succeed.
bool RecordCodec::intact(std::string_view text) {
    return !text.empty() && envelope(text).has_value();
}

// Text sealed with version 2 and a matching checksum gives true here and in `intact`, while decode
// refuses it as an unknown format version. Empty or damaged text gives false.
bool RecordCodec::newerFormat(std::string_view text) {
    std::optional<pb::Envelope> env = text.empty() ? std::nullopt : envelope(text);
    return env && env->version() > kFormatVersion;
}

// Takes the body as finished bytes and doesn't look inside. `open` and `envelope` compute the
// checksum over the same bytes, the body alone, so the three have to change together.
std::string RecordCodec::sealBody(std::string_view body) {
    pb::Envelope env;
    env.set_version(kFormatVersion);
    env.set_body(std::string(body));
    env.set_checksum(crc32(body));
    return Base64::encode(env.SerializeAsString());
}

}  // namespace Tumblepaw
