/*
 * Checks the JSON form of the saved records in both directions: what a dump of a record set or of
 * the store looks like, and what loading a document does to the store. Most tests fill the
 * fixture's `db` with a known record set, dump it, alter the document or the store, then load it
 * and read the result through a manager or as raw strings. The preference store is a single shared
 * instance, so a test that compares raw strings saves first and takes its snapshot before loading.
 * The loads here pass no `RecordLimits`, which leaves the island's bounds out of play.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "core/RecordsTestData.hpp"
#include "core/SaveJson.hpp"

using namespace Tumblepaw;
using nlohmann::json;

namespace {
engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}

// Snapshots cover just the keys listed here, so a record missing from the list could be
// overwritten by a load without these tests noticing. Two snapshots are compared index by index,
// which works because both follow this order.
const std::vector<const char*> kSuffixes = {
    DatabaseManager::PLAYER_DATA,        DatabaseManager::MAP_DATA,
    DatabaseManager::BOX_DATA,           DatabaseManager::BOX_ITEM_DATA,
    DatabaseManager::PLAYER_ANIMAL_DATA, DatabaseManager::USER_OPTION_DATA,
    DatabaseManager::USER_ANIMAL_DATA,   DatabaseManager::USER_CONFIG_DATA,
    DatabaseManager::USER_TOOL_DATA,     DatabaseManager::PLAYER_MISSION_DATA,
    DatabaseManager::DAILY_GIFT_DATA};

// Reads the raw encoded strings, not decoded records, so even a rewrite that decodes to equal
// values shows up if its encoding differs. An absent key gets a marker of its own, which tells a
// deleted key from one that holds an empty string.
std::vector<std::string> storeContents() {
    std::vector<std::string> out;
    for (const char* s : kSuffixes) {
        std::string k = DatabaseManager::key(s);
        out.push_back(store().hasKey(k) ? store().getString(k) : "(missing)");
    }
    return out;
}

class SaveJsonTest : public records_test::StoreTest {};
}  // namespace

TEST_F(SaveJsonTest, TheDumpNamesFieldsKindsEnumsAndDatesAsTheRecordsDo) {
    records_test::fillRecordSet(*db);
    // A null record must still appear in the dump as a null member, so the count of 11 below
    // includes it.
    db->userToolData = nullptr;
    json doc = SaveJson::dumpRecords(*db);

    EXPECT_EQ(doc.size(), 11u);
    EXPECT_EQ(doc["playerData"]["lastUpdated"],
              json::parse(R"({"ticks": 639021168000000001, "kind": "local"})"));
    EXPECT_EQ(doc["boxDataList"][1],
              json::parse(R"({"boxMasterId": 101, "x": -1, "y": 2, "boxType": "ANIMAL"})"));
    // Items of different classes share one list, and `kind` is what tells them apart. The whole
    // object is compared, so a field too many fails as surely as a wrong value.
    EXPECT_EQ(
        doc["boxItemDataList"][0],
        json::parse(R"({"kind": "AnimalData", "boxMasterId": 100, "level": 12, "attackBoxMasterId": 102})"));
    EXPECT_EQ(
        doc["boxItemDataList"][1],
        json::parse(R"({"kind": "BasketData", "boxMasterId": 101, "basketType": "SHOPBAG", "level": 9})"));
    EXPECT_EQ(doc["boxItemDataList"][2],
              json::parse(R"({"kind": "BuildingData", "boxMasterId": 102, "level": 3,
                                                         "exp": -0.0, "canLevelup": true})"));
    EXPECT_EQ(doc["playerAnimalDataList"][1]["lastShopRewardDate"]["kind"], "utc");
    EXPECT_EQ(doc["userConfigData"]["langType"], "JAPANESE");
    // JSON has no NaN, and the library would print one as null, so the dump carries it as a
    // string.
    EXPECT_EQ(doc["userConfigData"]["playTime"], "nan");
    EXPECT_EQ(doc["userConfigData"]["vibration"], false);
    EXPECT_TRUE(doc["userToolData"].is_null());
    EXPECT_EQ(doc["playerMissionDataList"][1],
              json::parse(R"({"category": "RETENSION", "rank": 1, "progress": 3,
                              "lastDate": {"ticks": 639021168000000003, "kind": "local"}})"));
    EXPECT_EQ(doc["dailyGiftData"],
              json::parse(R"({"day": 4, "lastClaimDate": {"ticks": 639021168000000004, "kind": "local"}})"));
}

TEST_F(SaveJsonTest, ADumpWrittenAsTextLoadsBackIntoTheStoreExactly) {
    records_test::fillRecordSet(*db);
    // Going through text, not the json object in memory, also puts the printing and parsing of
    // numbers to the test, such as tick counts too large for a double to hold exactly.
    const std::string text = SaveJson::dumpRecords(*db).dump(2);

    std::string error;
    ASSERT_TRUE(SaveJson::loadStore(json::parse(text), &error)) << error;
    // A second manager does the reading, so `db` keeps the original records for the comparison.
    DatabaseManager* loaded = freshManager();
    loaded->load();
    // The text "nan" carries no bit pattern, so any NaN has to count as equal to the one that was
    // filled in.
    records_test::expectSameRecordSet(*db, *loaded, /*anyNaN=*/true);
    EXPECT_EQ(SaveJson::dumpStore(), SaveJson::dumpRecords(*loaded));
    EXPECT_TRUE(log.empty());
}

TEST_F(SaveJsonTest, ADumpFromBeforeTheLanguageChoiceLoadsAsNoChoice) {
    records_test::fillRecordSet(*db);
    json doc = SaveJson::dumpRecords(*db);
    // The filled set has to start out true: only then does the false at the end show that the
    // missing member was read as no choice.
    EXPECT_EQ(doc["userConfigData"]["langChosen"], true);
    doc["userConfigData"].erase("langChosen");
    std::string error;
    ASSERT_TRUE(SaveJson::loadStore(doc, &error)) << error;
    DatabaseManager* loaded = freshManager();
    loaded->load();
    ASSERT_TRUE(loaded->userConfigData);
    EXPECT_EQ(loaded->userConfigData->langType, LangType::JAPANESE);
    EXPECT_FALSE(loaded->userConfigData->langChosen);
}

TEST_F(SaveJsonTest, SettingsAddedLaterHaveTheirNamesAndADumpWithoutThemLoadsTheDefaults) {
    records_test::fillRecordSet(*db);
    json doc = SaveJson::dumpRecords(*db);
    // `c` refers into `doc`, and `operator[]` on a const json requires the key to exist, so these
    // reads have to stay ahead of the loop that erases the members.
    const json& c = doc["userConfigData"];
    EXPECT_EQ(c["tapToMove"], true);
    EXPECT_EQ(c["showLevels"], true);
    EXPECT_EQ(c["reducedMotion"], true);
    EXPECT_EQ(c["textScale"], 1.25);
    EXPECT_EQ(c["buildingHintSeen"], true);

    // A dump written before the options existed.
    for (const char* m : {"tapToMove", "showLevels", "reducedMotion", "textScale", "buildingHintSeen"})
        doc["userConfigData"].erase(m);
    std::string error;
    ASSERT_TRUE(SaveJson::loadStore(doc, &error)) << error;
    DatabaseManager* loaded = freshManager();
    loaded->load();
    ASSERT_NE(loaded->userConfigData, nullptr);
    EXPECT_FALSE(loaded->userConfigData->tapToMove);
    EXPECT_TRUE(loaded->userConfigData->showLevels);
    EXPECT_FALSE(loaded->userConfigData->reducedMotion);
    EXPECT_EQ(loaded->userConfigData->textScale, 1.0f);
    EXPECT_FALSE(loaded->userConfigData->buildingHintSeen);
    // A member that is still in the document keeps its value while its erased neighbours fall
    // back.
    EXPECT_EQ(loaded->userConfigData->rewardCount, 11);
}

TEST_F(SaveJsonTest, MembersLeftOutLeaveTheirKeysAsTheyAre) {
    records_test::fillRecordSet(*db);
    db->save();
    const std::vector<std::string> before = storeContents();

    std::string error;
    ASSERT_TRUE(SaveJson::loadStore(
        json::parse(R"({"mapData": {"level": 9, "point": 2}, "userToolData": null})"), &error))
        << error;
    const std::vector<std::string> after = storeContents();
    for (size_t i = 0; i < kSuffixes.size(); ++i) {
        // This compares addresses, not text. It works because `kSuffixes` is filled from these
        // same constants; a literal spelled out here need not match.
        bool written =
            kSuffixes[i] == DatabaseManager::MAP_DATA || kSuffixes[i] == DatabaseManager::USER_TOOL_DATA;
        // Fails both ways: when a key left out of the document changed, and when a named one did
        // not. The new map values must therefore differ from the filled ones.
        EXPECT_EQ(after[i] != before[i], written) << kSuffixes[i];
    }
    db->load();
    EXPECT_EQ(db->mapData->level, 9);
    EXPECT_EQ(db->userToolData, nullptr);
    // An absent member is not the same as a null one: null cleared `userToolData`, while
    // `playerData` was left out and is still there.
    ASSERT_NE(db->playerData, nullptr);

    // An empty object is a valid document that names no record, so it succeeds and writes nothing.
    ASSERT_TRUE(SaveJson::loadStore(json::object(), &error)) << error;
    EXPECT_EQ(storeContents(), after);
}

TEST_F(SaveJsonTest, ABadMemberIsNamedAndNothingIsWritten) {
    records_test::fillRecordSet(*db);
    const json good = SaveJson::dumpRecords(*db);
    db->save();
    const std::vector<std::string> before = storeContents();

    struct Case {
        const char* names;  // expected at the start of the message
        std::function<void(json&)> spoil;
    };
    // The indices rely on the order of the filled set: item 0 is an animal, 1 a basket and 2 the
    // building, which is why `basketType` is an unknown member on item 2. The numbers sit just
    // past what fits: 2147483648 is one more than a 32-bit int holds, and 1e39 exceeds the largest
    // float, about 3.4e38.
    const std::vector<Case> cases = {
        {"document", [](json& d) { d = json::array(); }},
        {"playerMissionData: unknown member", [](json& d) { d["playerMissionData"] = json::array(); }},
        {"playerData.level: expected an integer", [](json& d) { d["playerData"]["level"] = 1.5; }},
        {"playerData.level: out of the 32-bit range",
         [](json& d) { d["playerData"]["level"] = 2147483648LL; }},
        {"playerData.gold: missing", [](json& d) { d["playerData"].erase("gold"); }},
        {"playerData.golds: unknown member", [](json& d) { d["playerData"]["golds"] = 1; }},
        {"playerData.gold: expected a number", [](json& d) { d["playerData"]["gold"] = "lots"; }},
        {"playerData.lastUpdated.kind: expected one of",
         [](json& d) { d["playerData"]["lastUpdated"]["kind"] = 2; }},
        {"playerData.lastUpdated.ticks: expected a tick count",
         [](json& d) { d["playerData"]["lastUpdated"]["ticks"] = -1; }},
        {"mapData: expected an object", [](json& d) { d["mapData"] = 3; }},
        {"boxDataList: expected an array", [](json& d) { d["boxDataList"] = nullptr; }},
        {"boxDataList[2].boxType: expected one of",
         [](json& d) { d["boxDataList"][2]["boxType"] = "WATER"; }},
        {"boxItemDataList[1].kind: expected one of",
         [](json& d) { d["boxItemDataList"][1]["kind"] = "BoxItemAbst"; }},
        {"boxItemDataList[2].basketType: unknown member",
         [](json& d) { d["boxItemDataList"][2]["basketType"] = "ANIMAL"; }},
        {"boxItemDataList[0].kind: missing", [](json& d) { d["boxItemDataList"][0].erase("kind"); }},
        {"boxItemDataList[3]: expected an object", [](json& d) { d["boxItemDataList"][3] = nullptr; }},
        {"userConfigData.music: out of the float range",
         [](json& d) { d["userConfigData"]["music"] = 1e39; }},
        {"userConfigData.vibration: expected true or false",
         [](json& d) { d["userConfigData"]["vibration"] = 1; }},
        {"userConfigData.tapToMove: expected true or false",
         [](json& d) { d["userConfigData"]["tapToMove"] = "on"; }},
        {"userConfigData.textScale: expected 1, 1.25 or 1.5",
         [](json& d) { d["userConfigData"]["textScale"] = 2; }},
        {"userConfigData.textScale: expected 1, 1.25 or 1.5",
         [](json& d) { d["userConfigData"]["textScale"] = 1.3; }},
        {"userConfigData.textScale: expected a number",
         [](json& d) { d["userConfigData"]["textScale"] = "big"; }},
        // A bad member late in the document: the good ones before it must not be written either.
        {"userToolData.gitfRate: missing", [](json& d) { d["userToolData"].erase("gitfRate"); }},
        {"playerMissionDataList[0].category: expected one of",
         [](json& d) { d["playerMissionDataList"][0]["category"] = "NONE"; }},
        {"playerMissionDataList[1].progress: expected 0 or more",
         [](json& d) { d["playerMissionDataList"][1]["progress"] = -1; }},
        {"playerMissionDataList[0].rank: expected 0 or more",
         [](json& d) { d["playerMissionDataList"][0]["rank"] = -3; }},
        {"dailyGiftData.day: expected 0 (never claimed) to 7",
         [](json& d) { d["dailyGiftData"]["day"] = 8; }},
        {"dailyGiftData.lastClaimDate: missing", [](json& d) { d["dailyGiftData"].erase("lastClaimDate"); }},
    };
    for (const Case& c : cases) {
        json doc = good;
        // Without this change, a loader that wrote `playerData` before reaching the bad member
        // would store the same value again and go unnoticed. It has to come before `spoil`, since
        // the first case turns the document into an array, which can't be indexed by name.
        doc["playerData"]["level"] = 99;
        c.spoil(doc);
        std::string error;
        EXPECT_FALSE(SaveJson::loadStore(doc, &error)) << c.names;
        // `rfind` from position 0 is a starts-with test, so a message may go on after the expected
        // part, for instance with the list of allowed names.
        EXPECT_EQ(error.rfind(c.names, 0), 0u) << "got: " << error;
        EXPECT_EQ(storeContents(), before) << c.names;
    }
}

TEST_F(SaveJsonTest, TheStoreDumpLeavesOutMissingAndUndecodableKeys) {
    records_test::fillRecordSet(*db);
    db->save();
    store().deleteKey("TEST__MapData");
    store().setString("TEST__UserToolData", "garbage");

    json doc = SaveJson::dumpStore();
    EXPECT_FALSE(doc.contains("mapData"));
    EXPECT_FALSE(doc.contains("userToolData"));
    // Eleven records less the deleted key and the undecodable one.
    EXPECT_EQ(doc.size(), 9u);
    EXPECT_EQ(doc["boxItemDataList"], SaveJson::dumpRecords(*db)["boxItemDataList"]);
    // The undecodable value is left out of the dump but not silently: one log line names its key.
    ASSERT_EQ(linesWith("TEST__UserToolData").size(), 1u);

    // Loading that dump back keeps the damaged value for whoever wants to look at it.
    std::string error;
    // The dump has no member for either key, so loading it neither replaces the damaged string nor
    // creates the deleted key.
    ASSERT_TRUE(SaveJson::loadStore(doc, &error)) << error;
    EXPECT_EQ(store().getString("TEST__UserToolData"), "garbage");
    EXPECT_FALSE(store().hasKey("TEST__MapData"));
}
