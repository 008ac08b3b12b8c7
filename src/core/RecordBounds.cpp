/*
 * Holds the saved records to the values the game can work with, either refusing at the first bad
 * one or mending what it finds. Both modes run through one Walk: a pointer to a mend log decides
 * which, and `bad` is the gate where a check stops and a repair notes the mend. The walk has two
 * halves, `values` for numbers, enums, dates and duplicate entries, and `board` for how tiles and
 * items fit together. Later board steps rely on what earlier ones put into a shared Board. The
 * repairs are separate calls, so the tile list can be completed between them.
 */
#include "core/RecordBounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace Tumblepaw {

namespace {

// Counters the game only ever adds to; well below the int range, so adding one stays defined.
constexpr int64_t kMaxCount = 1'000'000'000;
// The tools' bonuses and free counters; the rules clamp their effect far below this.
constexpr int64_t kMaxBonus = 1'000'000;
// A saved date may run this far ahead of the clock (a save made a moment ago on a clock that
// has since been corrected); later ones lie in the future.
constexpr int64_t kFutureSlackTicks = 60 * engine::DateTime::kTicksPerSecond;
// The mend lines kept; a store edited by hand can need millions, the first ones tell the story.
constexpr size_t kMendLinesKept = 1000;

template <class T>
using List = RecordBounds::List<T>;

// Decimal text for the messages, without the tail of zeros std::to_string leaves: 0.5 arrives as
// "0.500000" and ends as "0.5". Stripping halts at the decimal point, so 100 becomes "100." and
// then "100". Six decimals are kept at most, so a tiny value such as 1e-9 reads as "0".
std::string fmtNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Phrase for messages such as "tile 5 already holds a basket". Whatever is neither an animal nor a
// basket is called the building, so a new kind of item needs its own line here.
const char* kindName(const BoxItemAbst& item) {
    if (dynamic_cast<const AnimalData*>(&item)) return "an animal";
    if (dynamic_cast<const BasketData*>(&item)) return "a basket";
    return "the building";
}

// One walk over the records. A check stops at the first value out of bounds; a repair mends it,
// notes what it did and goes on.
class Walk {
public:
    // A null `mends` makes the walk a check, a non-null one makes it a repair. `error` may be
    // null. The arguments are held by reference or pointer, so they must outlive the walk.
    Walk(const RecordLimits& limits, RecordBounds::Mends* mends, std::string* error)
        : limits_(limits), mends_(mends), error_(error) {}

    bool fixing() const { return mends_ != nullptr; }
    bool failed() const { return failed_; }

    // A value out of bounds. False when the walk stops here (a check); a repair notes the mend.
    bool bad(const char* member, const std::string& path, const std::string& what, const std::string& fix) {
        // In a check only the first reason is written, and the false travels up through the
        // callers' && chains until the walk ends. The value is still untouched at this point,
        // because the callers write to it only after a true.
        if (!fixing()) {
            if (!failed_ && error_) *error_ = path + ": " + what;
            failed_ = true;
            return false;
        }
        // The text is capped, the count is not: 1,002 mends leave 1,000 lines and `unshown` at 2.
        if (mends_->lines.size() < kMendLinesKept)
            mends_->lines.push_back(path + ": " + what + "; " + fix);
        else
            ++mends_->unshown;
        // Recorded past the cap too, so a member whose first mend comes after the last kept line
        // is still listed.
        mends_->members.insert(member);
        return true;
    }

    // Clamps to the nearer bound: with 0..7, a 9 becomes 7 and a -1 becomes 0. Comparison and
    // clamp happen in 64 bits. Both bounds must fit an int32_t for the cast back, and lo must not
    // exceed hi, as std::clamp requires.
    bool i32(const char* member, const std::string& path, int32_t& v, int64_t lo, int64_t hi) {
        if (v >= lo && v <= hi) return true;
        int32_t to = static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
        if (!bad(member, path,
                 std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi),
                 "set to " + std::to_string(to)))
            return false;
        v = to;
        return true;
    }
    // Floating-point counterpart of i32. NaN fails both comparisons and has no nearer bound, so it
    // goes to lo. An infinity goes to the bound on its side: for gold, minus infinity becomes 0
    // and plus infinity the largest double.
    template <class F>
    bool real(const char* member, const std::string& path, F& v, double lo, double hi) {
        double d = static_cast<double>(v);
        if (d >= lo && d <= hi) return true;  // false for NaN
        double to = std::isnan(d) ? lo : std::clamp(d, lo, hi);
        // The largest double as `hi` stands for "no upper bound". A finite value can't exceed it,
        // so the message then speaks of the lower bound alone.
        std::string what = !std::isfinite(d) ? fmtNumber(d) + " is not a finite number"
                           : hi == std::numeric_limits<double>::max()
                               ? fmtNumber(d) + " is below " + fmtNumber(lo)
                               : fmtNumber(d) + " is outside " + fmtNumber(lo) + ".." + fmtNumber(hi);
        if (!bad(member, path, what, "set to " + fmtNumber(to))) return false;
        v = static_cast<F>(to);
        return true;
    }
    // Takes the members to be numbered from 0 to count - 1 without gaps. `count` has to grow with
    // the enum, or a new member is treated as out of bounds and replaced by the fallback.
    template <class E>
    bool enumeration(const char* member, const std::string& path, E& v, int32_t count, E fallback) {
        auto n = static_cast<int32_t>(v);
        if (n >= 0 && n < count) return true;
        if (!bad(member, path, std::to_string(n) + " is no member",
                 "set to " + std::to_string(int32_t(fallback))))
            return false;
        v = fallback;
        return true;
    }
    // The ticks are brought into DateTime's range first and compared with the clock afterwards. A
    // repair can therefore note two mends for one date: the clamp to kMaxTicks, then the step back
    // to now. With nowTicks at 0 or below, the comparison with the clock is skipped.
    bool date(const char* member, const std::string& path, engine::DateTime& d) {
        if (!(i64ticks(member, path + ".ticks", d.ticks) &&
              enumeration(member, path + ".kind", d.kind, 3, engine::DateTime::Kind::Local)))
            return false;
        // A date ahead of the clock would lock what it stamps until the clock catches up.
        if (limits_.nowTicks <= 0 || d.ticks <= limits_.nowTicks + kFutureSlackTicks) return true;
        // The slack is one minute: a stamp 30 seconds ahead has already returned above, while one
        // 61 seconds ahead gets here and is set to exactly now.
        if (!bad(member, path + ".ticks", std::to_string(d.ticks) + " lies in the future", "set to now"))
            return false;
        d.ticks = limits_.nowTicks;
        return true;
    }

    // ---- the records ----

    bool values(const RecordBounds::Records& r) {
        const int32_t animals = limits_.animalLevels;
        // Each single record is optional, and a null pointer is passed over. In the && chains
        // below, a repair gets true from every step and so reaches every field, while a check
        // leaves at the first false.
        if (auto* p = r.playerData.get()) {
            if (!(i32("playerData", "playerData.level", p->level, 1, animals) &&
                  real("playerData", "playerData.gold", p->gold, 0, std::numeric_limits<double>::max()) &&
                  date("playerData", "playerData.lastUpdated", p->lastUpdated)))
                return false;
        }
        if (auto* m = r.mapData.get()) {
            // The point is bounded by the number of animal levels, not of map levels.
            if (!(i32("mapData", "mapData.level", m->level, 1, limits_.mapLevels) &&
                  i32("mapData", "mapData.point", m->point, 0, animals)))
                return false;
        }
        if (!uniqueLevels(
                "playerAnimalDataList", r.playerAnimalDataList,
                [&](const std::string& at, PlayerAnimalData& a) {
                    return i32("playerAnimalDataList", at + ".shopCount", a.shopCount, 0, kMaxCount) &&
                           i32("playerAnimalDataList", at + ".mergeCount", a.mergeCount, 0, kMaxCount) &&
                           date("playerAnimalDataList", at + ".lastShopRewardDate", a.lastShopRewardDate);
                }))
            return false;
        if (auto* o = r.userOptionData.get()) {
            const char* m = "userOptionData";
            if (!(date(m, "userOptionData.lastDoubleDate", o->lastDoubleDate) &&
                  date(m, "userOptionData.holdButtonFreeDate", o->holdButtonFreeDate) &&
                  date(m, "userOptionData.quickMergeFreeDate", o->quickMergeFreeDate) &&
                  date(m, "userOptionData.noAdsFreeDate", o->noAdsFreeDate) &&
                  i32(m, "userOptionData.spawnLevelFree", o->spawnLevelFree, 0, kMaxBonus) &&
                  date(m, "userOptionData.spawnLevelFreeDate", o->spawnLevelFreeDate) &&
                  i32(m, "userOptionData.spawnSpeedFree", o->spawnSpeedFree, 0, kMaxBonus) &&
                  date(m, "userOptionData.spawnSpeedFreeDate", o->spawnSpeedFreeDate) &&
                  i32(m, "userOptionData.giftRateFree", o->giftRateFree, 0, kMaxBonus) &&
                  date(m, "userOptionData.giftRateFreeDate", o->giftRateFreeDate)))
                return false;
        }
        if (!uniqueLevels("userAnimalDataList", r.userAnimalDataList,
                          [&](const std::string& at, PermanentUserAnimalData& a) {
                              return i32("userAnimalDataList", at + ".rebirthCount", a.rebirthCount, 0,
                                         kMaxCount);
                          }))
            return false;
        if (auto* c = r.userConfigData.get()) {
            const char* m = "userConfigData";
            const double big = std::numeric_limits<double>::max();
            // A language number outside the enum falls back to English. playTime and fastCount
            // have no practical ceiling; they only have to be finite and not negative.
            if (!(real(m, "userConfigData.music", c->music, 0, 1) &&
                  real(m, "userConfigData.sound", c->sound, 0, 1) &&
                  enumeration(m, "userConfigData.langType", c->langType, LANG_TYPE_COUNT,
                              LangType::ENGLISH) &&
                  real(m, "userConfigData.playTime", c->playTime, 0, big) &&
                  real(m, "userConfigData.fastCount", c->fastCount, 0, big) &&
                  i32(m, "userConfigData.rewardCount", c->rewardCount, 0, kMaxCount) &&
                  date(m, "userConfigData.registDate", c->registDate)))
                return false;
        }
        if (auto* t = r.userToolData.get()) {
            const char* m = "userToolData";
            if (!(i32(m, "userToolData.spawnLevel", t->spawnLevel, 0, kMaxBonus) &&
                  i32(m, "userToolData.spawnSpeed", t->spawnSpeed, 0, kMaxBonus) &&
                  i32(m, "userToolData.gitfRate", t->gitfRate, 0, kMaxBonus)))
                return false;
        }
        return missions(r) && dailyGift(r) && itemValues(r);
    }

    // One entry per mission category, its rank within the category's table.
    bool missions(const RecordBounds::Records& r) {
        const char* m = "playerMissionDataList";
        List<PlayerMissionData>& list = r.playerMissionDataList;
        // Entries are only marked in the loop and removed together at the end, so the indices in
        // the messages stay those of the list as it came in. A null entry is dropped without a
        // note.
        std::vector<bool> keep(list.size(), true);
        std::set<int32_t> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) {
                keep[i] = false;
                continue;
            }
            PlayerMissionData& e = *list[i];
            const std::string path = at(m, i);
            const auto c = static_cast<int32_t>(e.category);
            const bool known = c >= static_cast<int32_t>(MissionCategory::TAP) &&
                               c <= static_cast<int32_t>(MissionCategory::RETENSION);
            // The first entry of a category wins. A bad category is dropped where a bad number
            // would be clamped, since moving it to a neighbouring category would credit the
            // progress to the wrong one.
            if (!known || seen.count(c)) {
                if (!bad(m, path + ".category",
                         known ? "category " + std::to_string(c) + " is listed twice"
                               : std::to_string(c) + " is no mission category",
                         "dropped"))
                    return false;
                keep[i] = false;
                continue;
            }
            seen.insert(c);
            const auto& ranks = limits_.missionRanks;
            // `missionRanks` is indexed by the category's number and gives its top rank. A
            // category past the end of that vector falls back to the general count limit. With a
            // top rank of 10, a saved rank of 12 becomes 10.
            const int64_t top =
                static_cast<size_t>(c) < ranks.size() ? ranks[static_cast<size_t>(c)] : kMaxCount;
            if (!(i32(m, path + ".rank", e.rank, 0, top) &&
                  i32(m, path + ".progress", e.progress, 0, kMaxCount) &&
                  date(m, path + ".lastDate", e.lastDate)))
                return false;
        }
        // A check has to leave the list as it is, null entries included.
        if (fixing()) eraseUnkept(list, keep);
        return true;
    }

    bool dailyGift(const RecordBounds::Records& r) {
        DailyGiftData* g = r.dailyGiftData.get();
        // A missing record passes. Day 0 is a valid value beside 1 to 7.
        return !g || (i32("dailyGiftData", "dailyGiftData.day", g->day, 0, 7) &&
                      date("dailyGiftData", "dailyGiftData.lastClaimDate", g->lastClaimDate));
    }

    // The fields of the board items; where they stand is the board's business.
    bool itemValues(const RecordBounds::Records& r) {
        const char* m = "boxItemDataList";
        for (size_t i = 0; i < r.boxItemDataList.size(); ++i) {
            const std::string at = std::string(m) + "[" + std::to_string(i) + "]";
            BoxItemAbst* item = r.boxItemDataList[i].get();
            // A dynamic_cast of a null pointer gives null, so an empty slot falls through all
            // three branches here and is left to boardItems.
            if (auto* a = dynamic_cast<AnimalData*>(item)) {
                if (!i32(m, at + ".level", a->level, 1, limits_.animalLevels)) return false;
                // An id of 0 is exempt from the lookup. `bad` sits inside the condition: in a
                // check it returns false and the walk ends, in a repair it returns true, so the
                // condition fails and the id is reset just below.
                if (a->attackBoxMasterId != 0 && !limits_.tile(a->attackBoxMasterId) &&
                    !bad(m, at + ".attackBoxMasterId",
                         "no tile " + std::to_string(a->attackBoxMasterId) + " on the island", "set to 0"))
                    return false;
                if (fixing() && a->attackBoxMasterId != 0 && !limits_.tile(a->attackBoxMasterId))
                    a->attackBoxMasterId = 0;
            } else if (auto* b = dynamic_cast<BasketData*>(item)) {
                // Level 0 is allowed for a basket, while animals and buildings start at 1.
                if (!(enumeration(m, at + ".basketType", b->basketType, 11, BasketType::ANIMAL) &&
                      i32(m, at + ".level", b->level, 0, limits_.animalLevels)))
                    return false;
            } else if (auto* u = dynamic_cast<BuildingData*>(item)) {
                if (!(i32(m, at + ".level", u->level, 1, limits_.buildingLevels) &&
                      real(m, at + ".exp", u->exp, 0, std::numeric_limits<double>::max())))
                    return false;
            }
        }
        return true;
    }

    // ---- the board ----

    // What the board's rules learn on the way: the tiles by id, and which item stands where.
    struct Board {
        // Non-owning pointers, either to tiles that passed boardTiles or into `island`. They point
        // at the tiles and not at the list's slots, so they stay valid when eraseUnkept moves the
        // shared pointers.
        std::map<int32_t, BoxData*> tiles;
        std::vector<BoxData> island;  // a document without tiles is judged against the whole island
        // Keyed by tile id, with one item per tile; an id missing here is a tile with nothing on
        // it. Only accepted items get in, so a dropped one leaves no pointer behind.
        std::map<int32_t, const BoxItemAbst*> standing;
        // Indices into the item list, in list order. homelessWhy holds the reason at the same
        // position, so the two must be filled together.
        std::vector<size_t> homeless;
        std::vector<std::string> homelessWhy;
        std::vector<bool> keepItem;  // by index in the item list as loaded
    };

    bool board(const RecordBounds::Records& r) {
        Board b;
        // Without its map record a board would grow again from level 1, over tiles it has.
        if (!fixing() && !r.mapData && !r.boxDataList.empty() &&
            !bad("mapData", "mapData", "missing while the board has tiles", ""))
            return false;
        // Tiles come first, because items are judged against the tiles registered here. A repair
        // with an empty tile list has no tile to offer and would drop every item, so the tiles
        // must be laid out before it runs.
        if (!boardTiles(r, b)) return false;
        if (!fixing() && r.boxDataList.empty()) wholeIsland(b);
        if (!boardItems(r, b)) return false;
        // A check is finished once tiles and items pass. The steps below change records, which
        // only a repair may do.
        if (!fixing()) return true;
        // This has to come before restoreBuildings: it erases by `keepItem`, which has one flag
        // per loaded item, and a building appended earlier would lie beyond its end. The tile
        // types follow both steps, when `standing` is final.
        rehomeItems(r, b);
        restoreBuildings(r, b);
        matchTileTypes(r, b);
        matchMapLevel(r);
        return true;
    }

    // The map level is the level of the tiles laid out, so that the next level-up lays out new ones.
    void matchMapLevel(const RecordBounds::Records& r) {
        // Highest map level among the listed tiles, closed ones included. If the record says 4 but
        // the tiles reach only 3, it is set to 3. With no tiles this stays 0 and the record is
        // left alone.
        int32_t laidOut = 0;
        for (const auto& t : r.boxDataList)
            if (const RecordLimits::Tile* m = limits_.tile(t->boxMasterId))
                laidOut = std::max(laidOut, m->mapLevel);
        if (!r.mapData || laidOut < 1 || r.mapData->level == laidOut) return;
        bad("mapData", "mapData.level",
            std::to_string(r.mapData->level) + " while the board's tiles reach level " +
                std::to_string(laidOut),
            "set to " + std::to_string(laidOut));
        r.mapData->level = laidOut;
    }

private:
    static std::string at(const char* member, size_t i) {
        return std::string(member) + "[" + std::to_string(i) + "]";
    }

    // Tiles: each of the island, once, at its own place.
    bool boardTiles(const RecordBounds::Records& r, Board& b) {
        const char* tm = "boxDataList";
        std::vector<bool> keep(r.boxDataList.size(), true);
        for (size_t i = 0; i < r.boxDataList.size(); ++i) {
            BoxData* t = r.boxDataList[i].get();
            if (!t) {
                keep[i] = false;
                continue;
            }
            const RecordLimits::Tile* m = limits_.tile(t->boxMasterId);
            // An empty `why` means the tile is accepted. An id that is already registered belongs
            // to an earlier entry, so the later one goes.
            std::string why = !m ? "no tile " + std::to_string(t->boxMasterId) + " on the island"
                              : b.tiles.count(t->boxMasterId)
                                  ? "tile " + std::to_string(t->boxMasterId) + " is listed twice"
                                  : "";
            if (!why.empty()) {
                if (!bad(tm, at(tm, i) + ".boxMasterId", why, "dropped")) return false;
                keep[i] = false;
                continue;
            }
            // An unknown type becomes BLANK, which counts as open, so items may stand there. In a
            // repair, matchTileTypes later puts in the type that fits.
            if (!tilePlace(at(tm, i), *t, *m) ||
                !enumeration(tm, at(tm, i) + ".boxType", t->boxType, 5, BoxType::BLANK))
                return false;
            b.tiles[t->boxMasterId] = t;
        }
        if (fixing()) eraseUnkept(r.boxDataList, keep);
        return true;
    }

    // The id decides and the coordinates follow it: a tile at the wrong place keeps its id and
    // gets both coordinates from the island's table.
    bool tilePlace(const std::string& path, BoxData& t, const RecordLimits::Tile& m) {
        if (t.x == m.x && t.y == m.y) return true;
        if (!bad("boxDataList", path,
                 "tile " + std::to_string(m.boxMasterId) + " sits at (" + std::to_string(m.x) + ", " +
                     std::to_string(m.y) + "), not (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                     ")",
                 "moved there"))
            return false;
        t.x = m.x;
        t.y = m.y;
        return true;
    }

    // A document without a board gets the island's at the next start: its items are judged
    // against every tile of it.
    void wholeIsland(Board& b) {
        // The pointers are taken in a second loop, once the vector has stopped growing, so a
        // reallocation can't leave them dangling. No tile made here is CLOSED, so the items may
        // use the whole island.
        b.island.reserve(limits_.tiles.size());
        for (const RecordLimits::Tile& t : limits_.tiles)
            b.island.push_back({t.boxMasterId, t.x, t.y, t.building ? BoxType::BUILDING : BoxType::BLANK});
        for (BoxData& t : b.island) b.tiles[t.boxMasterId] = &t;
    }

    // Why an item can't stand where it says; empty when it can.
    std::string misplaced(const BoxItemAbst& item, const Board& b) const {
        // The order of the tests decides which reason is reported: tile not on the board, tile
        // closed, wrong kind of tile, and last a tile already taken.
        const bool building = dynamic_cast<const BuildingData*>(&item) != nullptr;
        const std::string id = std::to_string(item.boxMasterId);
        auto tile = b.tiles.find(item.boxMasterId);
        if (tile == b.tiles.end()) return "tile " + id + " is not on the board";
        if (tile->second->boxType == BoxType::CLOSED) return "tile " + id + " is not open yet";
        // Not null here: an id gets into `tiles` either after this same lookup found it or from
        // the island's own table.
        const RecordLimits::Tile* m = limits_.tile(item.boxMasterId);
        if (building && !m->building) return "tile " + id + " has no place for a building";
        if (!building && m->building) return "tile " + id + " is the building's";
        if (auto other = b.standing.find(item.boxMasterId); other != b.standing.end())
            return "tile " + id + " already holds " + kindName(*other->second);
        return "";
    }

    // Items: each on an open tile of its own; the building on the building's tile only. A repair
    // notes the others for rehomeItems, which drops what has to go.
    bool boardItems(const RecordBounds::Records& r, Board& b) {
        const char* im = "boxItemDataList";
        std::vector<bool> keep(r.boxItemDataList.size(), true);
        for (size_t i = 0; i < r.boxItemDataList.size(); ++i) {
            const BoxItemAbst* item = r.boxItemDataList[i].get();
            if (!item) {
                keep[i] = false;
                continue;
            }
            std::string why = misplaced(*item, b);
            if (why.empty()) {
                // The first item on a tile claims it. With items on tiles 5, 5 and 6, the second
                // is misplaced and the third still gets 6.
                b.standing[item->boxMasterId] = item;
                continue;
            }
            // The building stays on its own tile; a second one, or one elsewhere, goes.
            if (dynamic_cast<const BuildingData*>(item) || !fixing()) {
                if (!bad(im, at(im, i) + ".boxMasterId", why, "dropped")) return false;
                keep[i] = false;
                continue;
            }
            // Not moved yet, because a later item in the list may rightly own a tile that looks
            // free now. Homes are given out once the whole list has been seen.
            b.homeless.push_back(i);
            b.homelessWhy.push_back(std::move(why));
        }
        b.keepItem = std::move(keep);
        return true;
    }

    // Each homeless item to the first free open tile; dropped when there is none.
    void rehomeItems(const RecordBounds::Records& r, Board& b) {
        const char* im = "boxItemDataList";
        std::vector<bool>& keep = b.keepItem;
        for (size_t h = 0; h < b.homeless.size(); ++h) {
            const size_t i = b.homeless[h];
            // The search starts at the front of the tile list for each item, so list order decides
            // which tile is taken. Building tiles are passed over even when they are empty.
            BoxData* free = nullptr;
            for (const auto& t : r.boxDataList)
                if (t->boxType != BoxType::CLOSED && !limits_.tile(t->boxMasterId)->building &&
                    !b.standing.count(t->boxMasterId)) {
                    free = t.get();
                    break;
                }
            if (!free) {
                // The result of `bad` can be ignored in this step and the ones after it: they run
                // only in a repair, where it is true.
                bad(im, at(im, i) + ".boxMasterId", b.homelessWhy[h], "dropped: no free tile left");
                keep[i] = false;
                continue;
            }
            bad(im, at(im, i) + ".boxMasterId", b.homelessWhy[h],
                "moved to tile " + std::to_string(free->boxMasterId));
            // An item moves by taking the tile's id. Entering it in `standing` right away keeps
            // the next homeless item off the same tile.
            r.boxItemDataList[i]->boxMasterId = free->boxMasterId;
            b.standing[free->boxMasterId] = r.boxItemDataList[i].get();
        }
        eraseUnkept(r.boxItemDataList, keep);
    }

    // An open building tile has its building: one lost with the item list comes back new.
    void restoreBuildings(const RecordBounds::Records& r, Board& b) {
        const char* im = "boxItemDataList";
        for (const auto& t : r.boxDataList) {
            // Misplaced buildings were dropped in boardItems and rehomeItems puts nothing on
            // building tiles, so an open one without an entry in `standing` really lacks its
            // building.
            if (t->boxType == BoxType::CLOSED || !limits_.tile(t->boxMasterId)->building ||
                b.standing.count(t->boxMasterId))
                continue;
            // Level 1 is the lowest that itemValues accepts for a building. Fields not set here
            // keep the defaults of BuildingData.
            auto building = std::make_shared<BuildingData>();
            building->boxMasterId = t->boxMasterId;
            building->level = 1;
            r.boxItemDataList.push_back(building);
            b.standing[t->boxMasterId] = building.get();
            // There is no list entry to point at, so the path names the list alone.
            bad(im, im, "the building of tile " + std::to_string(t->boxMasterId) + " is missing",
                "a new one stands there");
        }
    }

    // Every open tile says what stands on it.
    void matchTileTypes(const RecordBounds::Records& r, const Board& b) {
        const char* tm = "boxDataList";
        for (size_t i = 0; i < r.boxDataList.size(); ++i) {
            BoxData& t = *r.boxDataList[i];
            // Nothing stands on a closed tile, since `misplaced` turns such items away, so there
            // is no type to derive and the tile stays closed.
            if (t.boxType == BoxType::CLOSED) continue;
            auto on = b.standing.find(t.boxMasterId);
            // The item decides and the tile follows. A tile marked ANIMAL whose item was dropped
            // becomes BLANK, and a BLANK one that took in a homeless basket becomes BASKET.
            BoxType want = on == b.standing.end()                        ? BoxType::BLANK
                           : dynamic_cast<const AnimalData*>(on->second) ? BoxType::ANIMAL
                           : dynamic_cast<const BasketData*>(on->second) ? BoxType::BASKET
                                                                         : BoxType::BUILDING;
            if (t.boxType == want) continue;
            bad(tm, at(tm, i) + ".boxType",
                std::string(boxTypeName(t.boxType)) + " with " +
                    (on == b.standing.end() ? std::string("nothing") : kindName(*on->second)) + " on it",
                std::string("set to ") + boxTypeName(want));
            t.boxType = want;
        }
    }

    static const char* boxTypeName(BoxType t) {
        switch (t) {
            case BoxType::BLANK:
                return "BLANK";
            case BoxType::CLOSED:
                return "CLOSED";
            case BoxType::BUILDING:
                return "BUILDING";
            case BoxType::BASKET:
                return "BASKET";
            case BoxType::ANIMAL:
                return "ANIMAL";
        }
        return "?";
    }

    // Same pattern as i32, but for a field that needs the full 64 bits.
    bool i64ticks(const char* member, const std::string& path, int64_t& ticks) {
        if (ticks >= 0 && ticks <= engine::DateTime::kMaxTicks) return true;
        int64_t to = std::clamp<int64_t>(ticks, 0, engine::DateTime::kMaxTicks);
        if (!bad(member, path,
                 std::to_string(ticks) + " is outside 0.." + std::to_string(engine::DateTime::kMaxTicks),
                 "set to " + std::to_string(to)))
            return false;
        ticks = to;
        return true;
    }

    // Levels from 1 to the animal levels, each once (a later entry of a level is dropped).
    template <class T, class Fields>
    bool uniqueLevels(const char* member, List<T>& list, Fields fields) {
        std::vector<bool> keep(list.size(), true);
        // Indexed by the level itself, hence the extra slot; slot 0 stays unused.
        std::vector<bool> seen(static_cast<size_t>(limits_.animalLevels) + 1, false);
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) {
                keep[i] = false;
                continue;
            }
            T& e = *list[i];
            const std::string at = std::string(member) + "[" + std::to_string(i) + "]";
            // Dropped where other numbers are clamped: a level 0 pulled up to 1 could collide with
            // the true entry for level 1.
            if (e.level < 1 || e.level > limits_.animalLevels) {
                if (!bad(member, at + ".level",
                         std::to_string(e.level) + " is outside 1.." + std::to_string(limits_.animalLevels),
                         "dropped"))
                    return false;
                keep[i] = false;
                continue;
            }
            if (seen[static_cast<size_t>(e.level)]) {
                if (!bad(member, at + ".level", "level " + std::to_string(e.level) + " is listed twice",
                         "dropped"))
                    return false;
                keep[i] = false;
                continue;
            }
            seen[static_cast<size_t>(e.level)] = true;
            // Runs once the entry is known to stay, so a dropped entry causes no notes about its
            // other fields.
            if (!fields(at, e)) return false;
        }
        if (fixing()) eraseUnkept(list, keep);
        return true;
    }

    // Keeps the order of the entries that remain. `keep` needs one flag for each entry of the
    // list, so the list must not grow between marking and erasing.
    template <class T>
    static void eraseUnkept(List<T>& list, const std::vector<bool>& keep) {
        List<T> out;
        out.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (keep[i]) out.push_back(std::move(list[i]));
        list = std::move(out);
    }

    const RecordLimits& limits_;
    RecordBounds::Mends* mends_;
    std::string* error_;
    bool failed_ = false;
};

}  // namespace

// Without usable tables the document is refused, whereas the two repairs then leave the records as
// they are.
bool RecordBounds::check(const Records& records, const RecordLimits& limits, std::string* error) {
    if (!limits.usable()) {
        if (error) *error = "document: the game's tables are missing, so nothing can be checked";
        return false;
    }
    Walk walk(limits, nullptr, error);
    // The board is looked at only when the values have passed, so `error` speaks of a misplaced
    // tile or item only if the plain numbers are in order.
    return walk.values(records) && walk.board(records);
}

// Adds to `mends` without clearing it, so one log can gather the notes of both repairs.
void RecordBounds::repairValues(const Records& records, const RecordLimits& limits, Mends& mends) {
    if (!limits.usable()) return;
    Walk(limits, &mends, nullptr).values(records);
}

// Item levels, dates and other plain values are not looked at here; they need repairValues as
// well.
void RecordBounds::repairBoard(const Records& records, const RecordLimits& limits, Mends& mends) {
    if (!limits.usable()) return;
    Walk(limits, &mends, nullptr).board(records);
}

}  // namespace Tumblepaw
