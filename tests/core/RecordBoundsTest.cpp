#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/RecordBounds.hpp"
#include "core/RecordsTestData.hpp"
#include "core/SaveJson.hpp"

using namespace Tumblepaw;
using nlohmann::json;

namespace {

// The clock of the island's limits, a day after the dates of the game below.
constexpr int64_t kNow = 639021168000000001 + 86400LL * 10'000'000;

// A small island: the building's tile 1 in the middle, four tiles around it.
RecordLimits island() {
    RecordLimits l;
    l.tiles = {{1, 0, 0, true, 1},
               {2, 0, 1, false, 1},
               {3, 1, 0, false, 1},
               {4, 1, -1, false, 1},
               {5, 0, -1, false, 2}};
    l.animalLevels = 32;
    l.buildingLevels = 8;
    l.mapLevels = 9;
    l.missionRanks = {0, 8, 8, 8, 8, 10};
    l.nowTicks = kNow;
    return l;
}

json date() {
    return {{"ticks", 639021168000000001}, {"kind", "local"}};
}
json mission(const char* category, int rank, int progress) {
    return {{"category", category}, {"rank", rank}, {"progress", progress}, {"lastDate", date()}};
}
json tile(int id, int x, int y, const char* type) {
    return {{"boxMasterId", id}, {"x", x}, {"y", y}, {"boxType", type}};
}
json animal(int on, int level) {
    return {{"kind", "AnimalData"}, {"boxMasterId", on}, {"level", level}, {"attackBoxMasterId", 0}};
}
json basket(int on) {
    return {{"kind", "BasketData"}, {"boxMasterId", on}, {"basketType", "ANIMAL"}, {"level", 0}};
}
json building(int on, int level) {
    return {
        {"kind", "BuildingData"}, {"boxMasterId", on}, {"level", level}, {"exp", 0.5}, {"canLevelup", false}};
}

// A game as it plays: the building, a dog, a basket, a free tile and a closed one.
json goodGame() {
    return {{"playerData", {{"level", 3}, {"gold", 100.0}, {"lastUpdated", date()}}},
            {"mapData", {{"level", 2}, {"point", 1}}},
            {"boxDataList",
             {tile(1, 0, 0, "BUILDING"), tile(2, 0, 1, "ANIMAL"), tile(3, 1, 0, "BASKET"),
              tile(4, 1, -1, "BLANK"), tile(5, 0, -1, "CLOSED")}},
            {"boxItemDataList", {building(1, 3), animal(2, 2), basket(3)}},
            {"playerAnimalDataList",
             {{{"level", 1}, {"shopCount", 2}, {"mergeCount", 1}, {"lastShopRewardDate", date()}},
              {{"level", 2}, {"shopCount", 0}, {"mergeCount", 0}, {"lastShopRewardDate", date()}}}},
            {"userConfigData",
             {{"music", 1.0},
              {"sound", 0.5},
              {"langType", "ENGLISH"},
              {"playTime", 30.0},
              {"fastCount", 0.0},
              {"rewardCount", 0},
              {"registDate", date()},
              {"vibration", true}}},
            {"playerMissionDataList", {mission("TAP", 2, 240), mission("RETENSION", 1, 3)}},
            {"dailyGiftData", {{"day", 4}, {"lastClaimDate", date()}}}};
}

// The board in one line: each tile with its type and what stands on it, in list order.
std::string boardOf(const DatabaseManager& db) {
    // A tile with a dog reads "2:ANIMAL+dog". Two items on one tile would show as two suffixes and
    // a tile listed twice would repeat, so faults in the board stay visible in the text.
    std::string out;
    for (const auto& t : db.boxDataList) {
        out += (out.empty() ? "" : " ") + std::to_string(t->boxMasterId) + ":";
        // The type is taken from the dump because it is spelled out there as a name.
        json j = SaveJson::dumpRecords(db)["boxDataList"];
        for (const auto& jt : j)
            if (jt["boxMasterId"] == t->boxMasterId) out += jt["boxType"].get<std::string>();
        for (const auto& item : db.boxItemDataList) {
            // Items standing on no listed tile are passed over here and leave no trace in the
            // line.
            if (item->boxMasterId != t->boxMasterId) continue;
            // Whatever is neither an animal nor a basket reads as a building.
            out += dynamic_cast<const AnimalData*>(item.get())   ? "+dog"
                   : dynamic_cast<const BasketData*>(item.get()) ? "+basket"
                                                                 : "+building";
        }
    }
    return out;
}

// Adds to the store fixture the path a saved game takes at a start, from document to mended
// records.
class RecordBoundsTest : public records_test::StoreTest {
protected:
    // The document through the store into the record set, then mended as a start mends it.
    RecordBounds::Mends loadAndMend(const json& doc) {
        std::string error;
        // No limits are passed, so impossible values get into the store and reach the repair.
        EXPECT_TRUE(SaveJson::loadStore(doc, &error)) << error;
        db->load();
        RecordBounds::Mends mends;
        // Both passes write into the same Mends, so the caller sees the changes to numbers and
        // board together.
        RecordBounds::repairValues(db->records(), island(), mends);
        RecordBounds::repairBoard(db->records(), island(), mends);
        return mends;
    }
};

}  // namespace

// What the game could never hold is refused with the member and the reason, and nothing is written.
TEST_F(RecordBoundsTest, SaveLoadRefusesImpossibleValuesNamingTheMember) {
    const RecordLimits limits = island();
    struct Case {
        const char* names;  // expected at the start of the message
        std::function<void(json&)> spoil;
    };
    const std::vector<Case> cases = {
        {"playerData.gold: -1 is below 0", [](json& d) { d["playerData"]["gold"] = -1.0; }},
        {"playerData.gold: nan is not a finite number", [](json& d) { d["playerData"]["gold"] = "nan"; }},
        {"playerData.gold: inf is not a finite number", [](json& d) { d["playerData"]["gold"] = "inf"; }},
        {"playerData.level: 2147483647 is outside 1..32",
         [](json& d) { d["playerData"]["level"] = INT32_MAX; }},
        {"mapData.level: 0 is outside 1..9", [](json& d) { d["mapData"]["level"] = 0; }},
        {"mapData: missing while the board has tiles", [](json& d) { d["mapData"] = nullptr; }},
        {"boxItemDataList[1].level: 33 is outside 1..32",
         [](json& d) { d["boxItemDataList"][1]["level"] = 33; }},
        {"boxItemDataList[0].level: 2147483647 is outside 1..8",
         [](json& d) { d["boxItemDataList"][0]["level"] = INT32_MAX; }},
        {"boxItemDataList[1].boxMasterId: tile 9 is not on the board",
         [](json& d) { d["boxItemDataList"][1]["boxMasterId"] = 9; }},
        {"boxItemDataList[1].boxMasterId: tile 5 is not open yet",
         [](json& d) { d["boxItemDataList"][1]["boxMasterId"] = 5; }},
        {"boxItemDataList[2].boxMasterId: tile 2 already holds an animal",
         [](json& d) { d["boxItemDataList"][2]["boxMasterId"] = 2; }},
        {"boxItemDataList[3].boxMasterId: tile 1 already holds the building",
         [](json& d) { d["boxItemDataList"].push_back(building(1, 1)); }},
        {"boxItemDataList[1].boxMasterId: tile 1 is the building's",
         [](json& d) { d["boxItemDataList"][1]["boxMasterId"] = 1; }},
        {"boxDataList[5].boxMasterId: tile 3 is listed twice",
         [](json& d) { d["boxDataList"].push_back(tile(3, 1, 0, "BLANK")); }},
        {"boxDataList[4].boxMasterId: no tile 77 on the island",
         [](json& d) { d["boxDataList"][4]["boxMasterId"] = 77; }},
        {"boxDataList[1]: tile 2 sits at (0, 1), not (0, -2147483648)",
         [](json& d) { d["boxDataList"][1]["y"] = INT32_MIN; }},
        {"playerAnimalDataList[1].level: level 1 is listed twice",
         [](json& d) { d["playerAnimalDataList"][1]["level"] = 1; }},
        {"userConfigData.music: 2 is outside 0..1", [](json& d) { d["userConfigData"]["music"] = 2.0; }},
        {"playerMissionDataList[0].rank: 999 is outside 0..8",
         [](json& d) { d["playerMissionDataList"][0]["rank"] = 999; }},
        {"playerMissionDataList[2].category: category 1 is listed twice",
         [](json& d) { d["playerMissionDataList"].push_back(mission("TAP", 0, 0)); }},
        {"dailyGiftData.lastClaimDate.ticks: 3155378975999999999 lies in the future",
         [](json& d) { d["dailyGiftData"]["lastClaimDate"]["ticks"] = 3155378975999999999; }},
        {"playerData.lastUpdated.ticks: 639022896000000001 lies in the future",
         [](json& d) { d["playerData"]["lastUpdated"]["ticks"] = kNow + 864000000000; }},
        {"boxItemDataList[1].boxMasterId: tile 2 already holds an animal",
         [](json& d) { d["boxItemDataList"] = json(std::vector<json>(200000, animal(2, 1))); }},
    };
    db->save();  // an empty set in the store: loading a bad document must leave it so
    const std::string before = SaveJson::dumpStore().dump();
    for (const Case& c : cases) {
        json doc = goodGame();
        c.spoil(doc);
        std::string error;
        EXPECT_FALSE(SaveJson::loadStore(doc, &error, &limits)) << c.names;
        EXPECT_EQ(error.rfind(c.names, 0), 0u) << "got: " << error;
        EXPECT_EQ(SaveJson::dumpStore().dump(), before) << c.names;
    }

    // What the game itself writes passes: tile types that lag behind the items included (a start
    // mends those), and items without a board of their own are judged against the island's.
    std::string error;
    json lagging = goodGame();
    lagging["boxDataList"][1]["boxType"] = "BLANK";
    EXPECT_TRUE(SaveJson::loadStore(lagging, &error, &limits)) << error;
    db->save();  // back to no board in the store
    EXPECT_TRUE(SaveJson::loadStore({{"boxItemDataList", {building(1, 2), animal(4, 3)}}}, &error, &limits))
        << error;
}

// A JSON parser commonly keeps the last of two equal keys without a word, so repeats have to be
// caught during parsing. The path counts list elements: "kind" may occur once in each item, and
// the second case fails on the repeat inside item 1.
TEST_F(RecordBoundsTest, AMemberGivenTwiceIsRefusedWhereItStands) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"playerData": {"level": 1, "gold": 0, "lastUpdated": {"ticks": 1, "kind": "local"}}, "playerData": null})",
         "playerData: given twice"},
        {R"({"boxItemDataList": [{"kind": "AnimalData"}, {"kind": "AnimalData", "level": 1, "kind": "BasketData"}]})",
         "boxItemDataList[1].kind: given twice"},
        {R"({"boxDataList": [})", "not JSON"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        // A failed parse is told by the discarded value, with the reason in error.
        EXPECT_TRUE(SaveJson::parseDocument(in, &error).is_discarded()) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::istringstream fine(R"({"mapData": {"level": 1, "point": 0}, "userToolData": null})");
    std::string error;
    EXPECT_TRUE(SaveJson::parseDocument(fine, &error).is_object()) << error;
}

// A start mends what damage or a hand-edit left: every tile says what stands on it, no tile holds
// two items, the building stands once on its tile, and every number is within its bounds.
TEST_F(RecordBoundsTest, TheLoadedBoardIsMendedIntoOnePiece) {
    struct Case {
        const char* name;
        std::function<void(json&)> damage;
        const char* board;      // boardOf afterwards
        // Cases that leave this out expect the saved building of level 3 to survive. Where it is
        // lost or misplaced, a new one of level 1 takes the building's tile.
        int buildingLevel = 3;  // the saved building's, unless it had to go
    } cases[] = {
        {"as played", [](json&) {}, "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:BLANK 5:CLOSED"},
        // The item list lost: the dogs' tiles would stay taken for good.
        {"items lost", [](json& d) { d["boxItemDataList"] = json::array(); },
         "1:BUILDING+building 2:BLANK 3:BLANK 4:BLANK 5:CLOSED", 1},
        // The tile list rebuilt fresh under the saved items, with a second building of level 1.
        {"tiles rebuilt",
         [](json& d) {
             // Tile 5 is opened too, which is why it ends BLANK here and CLOSED elsewhere. Tiles 2
             // and 3 must get their types back from the items standing on them.
             for (auto& t : d["boxDataList"]) t["boxType"] = t["boxMasterId"] == 1 ? "BUILDING" : "BLANK";
             // The extra building comes later in the list than the one of level 3, and the earlier
             // one is kept.
             d["boxItemDataList"].push_back(building(1, 1));
         },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:BLANK 5:BLANK"},
        {"two dogs on a tile", [](json& d) { d["boxItemDataList"].push_back(animal(2, 7)); },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:ANIMAL+dog 5:CLOSED"},
        {"dogs off the board",
         [](json& d) {
             // Two dogs are now without a valid tile. Tile 2 still says ANIMAL but holds nothing,
             // so it counts as free along with tile 4, and both dogs find a place.
             d["boxItemDataList"][1]["boxMasterId"] = 5;  // closed
             d["boxItemDataList"].push_back(animal(99, 3));
         },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:ANIMAL+dog 5:CLOSED"},
        {"no free tile left",
         [](json& d) {
             // Four dogs claim tile 2. One stays, one moves to the free tile 4, and the remaining
             // two no longer appear, since tile 5 is closed and tiles 1 and 3 are taken.
             for (int i = 0; i < 3; ++i) d["boxItemDataList"].push_back(animal(2, 1));
         },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:ANIMAL+dog 5:CLOSED"},
        {"a dog on the building's tile, the building elsewhere",
         [](json& d) {
             // The building stands on a tile that is not its own, so it goes and a new one of
             // level 1 appears on tile 1. The dog found there moves to the free tile 2.
             d["boxItemDataList"][0]["boxMasterId"] = 4;
             d["boxItemDataList"][1]["boxMasterId"] = 1;
         },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:BLANK 5:CLOSED", 1},
        {"tiles twice and out of place",
         [](json& d) {
             // The second listing of tile 2 and the unknown tile 42 have to go, while tile 4 stays
             // and gets its x back.
             d["boxDataList"].push_back(tile(2, 0, 1, "BLANK"));
             d["boxDataList"].push_back(tile(42, 0, 1, "BLANK"));
             d["boxDataList"][3]["x"] = INT32_MIN;
         },
         "1:BUILDING+building 2:ANIMAL+dog 3:BASKET+basket 4:BLANK 5:CLOSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json doc = goodGame();
        c.damage(doc);
        RecordBounds::Mends mends = loadAndMend(doc);
        EXPECT_EQ(boardOf(*db), c.board);
        // Empty exactly when nothing was damaged: a sound game is left alone, and a mend is never
        // silent.
        EXPECT_EQ(mends.lines.empty(), std::string(c.name) == "as played");
        std::vector<int> buildingLevels;
        for (const auto& item : db->boxItemDataList)
            if (auto* b = dynamic_cast<BuildingData*>(item.get())) buildingLevels.push_back(b->level);
        // Comparing the whole list also proves that a single building is left.
        EXPECT_EQ(buildingLevels, std::vector<int>{c.buildingLevel});
        // Index 3 is tile 4, whose x on the island is 1; one case had overwritten it.
        EXPECT_EQ(db->boxDataList[3]->x, 1);
    }
}

TEST_F(RecordBoundsTest, NumbersOutOfBoundsAreClampedAndNamed) {
    json doc = goodGame();
    doc["playerData"]["level"] = INT32_MAX;
    doc["playerData"]["gold"] = "nan";
    doc["mapData"]["level"] = -3;
    doc["boxItemDataList"][0]["level"] = INT32_MAX;
    doc["boxItemDataList"][1]["level"] = -5;
    doc["boxItemDataList"][1]["attackBoxMasterId"] = 99;
    doc["playerAnimalDataList"][1]["level"] = 1;
    doc["userConfigData"]["sound"] = "-inf";
    RecordBounds::Mends mends = loadAndMend(doc);
    EXPECT_EQ(db->playerData->level, 32);
    EXPECT_EQ(db->playerData->gold, 0);
    EXPECT_EQ(db->mapData->level, 2) << "clamped, then lined up with the tiles laid out";
    EXPECT_EQ(SaveJson::dumpRecords(*db)["boxItemDataList"][0]["level"], 8);
    auto* dog = dynamic_cast<AnimalData*>(db->boxItemDataList[1].get());
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->level, 1);
    EXPECT_EQ(dog->attackBoxMasterId, 0);
    EXPECT_EQ(db->playerAnimalDataList.size(), 1u);
    EXPECT_EQ(db->userConfigData->sound, 0.0f);
    EXPECT_EQ(mends.members, (std::set<std::string>{"playerData", "mapData", "boxItemDataList",
                                                    "playerAnimalDataList", "userConfigData"}));
    ASSERT_FALSE(mends.lines.empty());
    EXPECT_EQ(mends.lines[0], "playerData.level: 2147483647 is outside 1..32; set to 32");
}

// Missions and the daily gift follow the same bounds: one entry a category within its ranks, a
// gift day of the week, and no date ahead of the clock (it would lock what it stamps).
TEST_F(RecordBoundsTest, MissionsTheGiftAndFutureDatesAreMended) {
    json doc = goodGame();
    doc["playerMissionDataList"][0]["rank"] = 999;
    doc["playerMissionDataList"][1]["lastDate"]["ticks"] = 3155378975999999999;  // year 9999
    for (int i = 0; i < 100000; ++i) doc["playerMissionDataList"].push_back(mission("TAP", 1, 1));
    doc["dailyGiftData"]["lastClaimDate"]["ticks"] = kNow + 6 * 864000000000;  // six days ahead
    doc["playerAnimalDataList"][0]["lastShopRewardDate"]["ticks"] = kNow + 864000000000;
    std::string error;
    ASSERT_TRUE(SaveJson::loadStore(doc, &error)) << error;
    db->load();
    // What a damaged store can hold and a document can't.
    db->playerMissionDataList[1]->progress = -1;
    db->playerMissionDataList[2]->category = static_cast<MissionCategory>(99);
    db->dailyGiftData->day = -3;
    RecordBounds::Mends mends;
    RecordBounds::repairValues(db->records(), island(), mends);
    ASSERT_EQ(db->playerMissionDataList.size(), 2u);
    EXPECT_EQ(db->playerMissionDataList[0]->rank, 8);
    EXPECT_EQ(db->playerMissionDataList[1]->progress, 0);
    EXPECT_EQ(db->playerMissionDataList[1]->lastDate.ticks, kNow);
    EXPECT_EQ(db->dailyGiftData->day, 0);
    EXPECT_EQ(db->dailyGiftData->lastClaimDate.ticks, kNow);
    EXPECT_EQ(db->playerAnimalDataList[0]->lastShopRewardDate.ticks, kNow);
    EXPECT_EQ(db->playerData->lastUpdated.ticks, 639021168000000001) << "a date in the past stays";
    EXPECT_TRUE(mends.members.count("playerMissionDataList") && mends.members.count("dailyGiftData"));
    // A hundred thousand mends are counted, not all kept as text.
    EXPECT_LE(mends.lines.size(), 1000u);
    EXPECT_EQ(mends.lines.size() + mends.unshown, 100000u + 6u);
}
