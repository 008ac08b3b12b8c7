/*
 * Checks that game records survive the trip through the preference store, and what happens when a
 * stored value is damaged or the run is reset. Most tests fill a manager, save it, and load the
 * store into a second manager, so the comparison cannot pass on memory alone. Damage is applied to
 * the stored strings directly, and captured log lines show whether it was noticed. Reset tests go
 * on through a scene reload, where a builder creates the next manager. After a reload they reach
 * the manager through DatabaseManager::i(), because the earlier one belongs to the old scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Base64.hpp"
#include "core/DatabaseManager.hpp"
#include "core/RecordsTestData.hpp"
#include "core/SaveJson.hpp"
#include "core/SaveWrapper.hpp"
#include "game/DebugManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "rules/AnimalLogic.hpp"

using namespace Tumblepaw;
using records_test::StoreTest;

namespace {
// The one store shared by all managers, which is why a value altered here is seen by the next
// load.
engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}

// Ties a record's name in the JSON dump to its store key, so one loop can damage a value and know
// which dump member should change.
struct Slot {
    const char* member;  // in the dump
    const char* suffix;  // of the store key
    // Decides what a lost value loads as: an empty list, or null for a single record.
    bool list;
};
// The order has a use: the entry after a slot supplies its wrong-kind value, and the last one
// wraps round to the first.
const std::vector<Slot> kSlots = {{"playerData", DatabaseManager::PLAYER_DATA, false},
                                  {"mapData", DatabaseManager::MAP_DATA, false},
                                  {"boxDataList", DatabaseManager::BOX_DATA, true},
                                  {"boxItemDataList", DatabaseManager::BOX_ITEM_DATA, true},
                                  {"playerAnimalDataList", DatabaseManager::PLAYER_ANIMAL_DATA, true},
                                  {"userOptionData", DatabaseManager::USER_OPTION_DATA, false},
                                  {"userAnimalDataList", DatabaseManager::USER_ANIMAL_DATA, true},
                                  {"userConfigData", DatabaseManager::USER_CONFIG_DATA, false},
                                  {"userToolData", DatabaseManager::USER_TOOL_DATA, false},
                                  {"playerMissionDataList", DatabaseManager::PLAYER_MISSION_DATA, true},
                                  {"dailyGiftData", DatabaseManager::DAILY_GIFT_DATA, false}};

// Flips a bit of the decoded bytes and encodes them again, so the text stays valid Base64 and only
// the content is wrong. Bit 13, for example, is byte 1 with mask 1 << 5. The text must decode, and
// the bit must be below eight times the byte count, as neither is checked.
std::string flipBit(const std::string& text, size_t bit) {
    std::string bytes = *Base64::decode(text);
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return Base64::encode(bytes);
}

class DatabaseTest : public StoreTest {};
}  // namespace

TEST_F(DatabaseTest, AnEmptyStoreLoadsAbsentRecordsAndEmptyListsQuietly) {
    // Filled first so that load has something to clear; a manager that merely skipped missing keys
    // would keep these records and fail.
    records_test::fillRecordSet(*db);
    db->load();
    EXPECT_FALSE(db->playerData || db->mapData || db->userOptionData || db->userConfigData ||
                 db->userToolData);
    EXPECT_TRUE(db->boxDataList.empty() && db->boxItemDataList.empty() && db->playerAnimalDataList.empty() &&
                db->userAnimalDataList.empty() && db->playerMissionDataList.empty());
    // A first start has no saved keys, and that is not worth a warning.
    EXPECT_TRUE(log.empty());
}

TEST_F(DatabaseTest, SaveAndLoadKeepEveryFieldBitExactAndEveryItemKindInOrder) {
    records_test::fillRecordSet(*db);
    db->save();
    for (const Slot& s : kSlots) EXPECT_TRUE(store().hasKey(DatabaseManager::key(s.suffix))) << s.suffix;

    // A second manager starts without the first one's records, so all it holds afterwards came
    // from the store.
    DatabaseManager* loaded = freshManager();
    loaded->load();
    records_test::expectSameRecordSet(*db, *loaded);
    ASSERT_EQ(loaded->boxItemDataList.size(), 4u);
    // The list holds different item kinds behind one base type. The casts show that each element
    // is rebuilt as its own kind and in its old place.
    EXPECT_NE(dynamic_cast<AnimalData*>(loaded->boxItemDataList[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<BasketData*>(loaded->boxItemDataList[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<BuildingData*>(loaded->boxItemDataList[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<AnimalData*>(loaded->boxItemDataList[3].get()), nullptr);
    EXPECT_TRUE(log.empty());
}

// An absent record and a null list element are treated differently: the record comes back as null,
// while the element is dropped and the list closes up.
TEST_F(DatabaseTest, AbsentRecordsAndNullElementsSurviveAsAbsentAndLeftOut) {
    records_test::fillRecordSet(*db);
    db->playerData = nullptr;
    db->userToolData = nullptr;
    db->boxItemDataList.insert(db->boxItemDataList.begin() + 1, nullptr);
    db->save();
    // Saving an absent record still writes its key, so null here is a stored state, and loading it
    // gives no warning.
    EXPECT_TRUE(store().hasKey("TEST__PlayerData"));

    DatabaseManager* loaded = freshManager();
    loaded->load();
    EXPECT_EQ(loaded->playerData, nullptr);
    EXPECT_EQ(loaded->userToolData, nullptr);
    ASSERT_NE(loaded->mapData, nullptr);
    // Five elements went in with the null at index 1. Four come out, and the item pushed to index
    // 2 is back at 1.
    ASSERT_EQ(loaded->boxItemDataList.size(), 4u);
    EXPECT_EQ(loaded->boxItemDataList[1]->boxMasterId, 101);
    EXPECT_TRUE(log.empty());
}

TEST_F(DatabaseTest, AnUndecodableValueWarnsOnceAndFallsBackToItsPreviousGenerationOrLoadsAsMissing) {
    records_test::fillRecordSet(*db);
    db->save();
    // Taken before any damage, as the reference that every round compares with.
    const nlohmann::json original = SaveJson::dumpRecords(*db);

    // apply gets the key to damage and the key of another slot, which only the wrong-kind case
    // reads.
    struct Damage {
        const char* name;
        std::function<void(const std::string& key, const std::string& other)> apply;
    };
    const std::vector<Damage> damages = {
        {"flipped bit",
         [](const std::string& k, const std::string&) {
             std::string v = store().getString(k);
             // Size times 4 is half the number of bits, so the flip lands mid-value: with 20 bytes
             // it is bit 80, the lowest bit of byte 10.
             store().setString(k, flipBit(v, Base64::decode(v)->size() * 4));
         }},
        {"truncated",
         [](const std::string& k, const std::string&) {
             std::string v = store().getString(k);
             // Four characters are one whole Base64 group, so the shortened text still has a
             // proper length and the loss must be noticed in the content.
             store().setString(k, v.substr(0, v.size() - 4));
         }},
        {"cut mid-group",
         [](const std::string& k, const std::string&) {
             std::string v = store().getString(k);
             // Removing a single character leaves a length that is no multiple of four, so the
             // text itself is malformed.
             store().setString(k, v.substr(0, v.size() - 1));
         }},
        {"empty", [](const std::string& k, const std::string&) { store().setString(k, ""); }},
        {"not Base64",
         [](const std::string& k, const std::string&) { store().setString(k, "{\"level\": 3}"); }},
        {"Base64 of garbage",
         [](const std::string& k, const std::string&) {
             // The length 19 is given because the bytes include a zero, at which a plain C string
             // would end.
             store().setString(k,
                               Base64::encode(std::string("\x08\x01\x12\x05hello\xff\xff\x00garbage", 19)));
         }},
        {"wrong record kind",
         [](const std::string& k, const std::string& other) {
             // This value is intact in itself and only stands under the wrong key, so a check for
             // damaged bytes alone would let it through.
             store().setString(k, store().getString(other));
         }},
        {"an int", [](const std::string& k, const std::string&) { store().setInt(k, 1); }},
    };

    // Eleven slots, eight kinds of damage and two rounds each make 176 loads, every one starting
    // from a store that is otherwise whole.
    for (size_t i = 0; i < kSlots.size(); ++i) {
        const Slot& slot = kSlots[i];
        const std::string key = DatabaseManager::key(slot.suffix);
        const std::string other = DatabaseManager::key(kSlots[(i + 1) % kSlots.size()].suffix);
        const std::string prev = SaveWrapper::previousKey(key);
        const std::string good = store().getString(key);
        // The rounds that keep the previous generation rely on this key already holding the same
        // records as the current one.
        const std::string goodPrev = store().getString(prev);
        for (const Damage& d : damages) {
            // With its previous generation the record comes back whole; without, it is missing.
            for (bool withPrevious : {true, false}) {
                SCOPED_TRACE(key + " / " + d.name + (withPrevious ? " / previous kept" : " / no previous"));
                d.apply(key, other);
                if (!withPrevious) store().deleteKey(prev);
                // Emptied just before the load, so the count below covers this load alone.
                log.clear();
                DatabaseManager* loaded = freshManager();
                loaded->load();

                // One damaged value gives exactly one warning, even when the fallback succeeds,
                // and the ten other slots stay quiet.
                ASSERT_EQ(log.size(), 1u);
                // rfind from position 0 can only match at the very start, so this tests for the
                // prefix.
                EXPECT_EQ(log[0].rfind("warning: ", 0), 0u) << log[0];
                EXPECT_NE(log[0].find(key), std::string::npos) << log[0];
                nlohmann::json expected = original;
                if (!withPrevious)
                    expected[slot.member] = slot.list ? nlohmann::json::array() : nlohmann::json(nullptr);
                // The whole dump is compared, so damage in one slot must not disturb the others.
                EXPECT_EQ(SaveJson::dumpRecords(*loaded), expected);

                // The manager is removed before the next round creates another one.
                loaded->node()->destroy();
                scene.flushDestroyed();
                // Puts both generations back, which also undoes the deleted previous key and the
                // int stored in place of text.
                store().setString(key, good);
                store().setString(prev, goodPrev);
            }
        }
    }
}

// Gold that became nan or inf is never written: the start after would mend it to nothing.
TEST_F(DatabaseTest, NonFiniteGoldIsNeverSavedAndGoesBackToTheSavedGold) {
    records_test::fillRecordSet(*db);
    // The good value has to be saved first, since it is what the bad ones are replaced by.
    db->playerData->gold = 5e6;
    db->save();
    // HUGE_VAL is infinity for ordinary doubles, so the loop covers nan and both infinities.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        db->playerData->gold = bad;
        db->save();
        // The save mends the record in memory too, so the running game goes on with the saved gold
        // instead of meeting the bad value again.
        EXPECT_EQ(db->playerData->gold, 5e6);
        DatabaseManager* loaded = freshManager();
        loaded->load();
        EXPECT_EQ(loaded->playerData->gold, 5e6);
        loaded->node()->destroy();
        scene.flushDestroyed();
    }
}

// Goes below the manager to the wrapper that reads a single value. Each round starts from the good
// text, so just one bit is wrong at a time.
TEST_F(DatabaseTest, EverySingleBitFlipOfAValueIsCaught) {
    records_test::fillRecordSet(*db);
    db->save();
    const std::string key = DatabaseManager::key(DatabaseManager::PLAYER_DATA);
    const std::string good = store().getString(key);
    store().deleteKey(SaveWrapper::previousKey(key));  // nothing to fall back to
    const size_t bits = Base64::decode(good)->size() * 8;
    for (size_t bit = 0; bit < bits; ++bit) {
        store().setString(key, flipBit(good, bit));
        EXPECT_EQ(SaveWrapper::getData<PlayerData>(key), nullptr) << "bit " << bit;
    }
    // Each flip must also be logged with its key: a value of 40 bytes would give 320 flips and 320
    // lines.
    EXPECT_EQ(linesWith(key).size(), bits);
}

// Follows a reset to its end: run records are deleted, rebirths are counted into the permanent
// records, the old manager stops saving, and the reloaded scene starts from what was kept.
TEST_F(DatabaseTest, GameResetCountsRebirthsKeepsThePermanentKeysAndReloads) {
    records_test::fillRecordSet(*db);  // run levels 4 and 5; level 4 already reborn twice
    auto* debug = scene.createRoot("DebugManager")->addComponent<DebugManager>();
    DatabaseManager* next = nullptr;
    // Runs only when the reload is performed, and hands the new manager out through next.
    scene.setBuilder([&](engine::Scene& s) {
        next = s.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        next->load();
    });

    debug->reset();

    for (const Slot& s : kSlots) {
        // The missions and the daily gift count the player's days and deeds, not the run's.
        const std::string m = s.member;
        // The user prefix alone is not enough: the options go with the run although their name
        // starts with it. Three user records, the missions and the daily gift make five permanent
        // slots.
        bool permanent = (m.rfind("user", 0) == 0 && m != "userOptionData") || m == "playerMissionDataList" ||
                         m == "dailyGiftData";
        EXPECT_EQ(store().hasKey(DatabaseManager::key(s.suffix)), permanent) << s.suffix;
    }
    // Eleven slots less the five permanent ones leave six deletions, each logged.
    EXPECT_EQ(linesWith("error: !!! Delete Key !!!").size(), 6u);
    EXPECT_EQ(log.back(), "error: !!! Delete All !!!");

    // The once-a-second save and the save on pause may still run before the reload happens.
    db->save();
    // The old manager still holds the run's records in memory. If it wrote them now, the reload
    // would bring the finished run back.
    EXPECT_FALSE(store().hasKey("TEST__PlayerData"));

    // The reset only asks for the reload; the scene is rebuilt by the call below.
    ASSERT_TRUE(scene.reloadPending());
    scene.performReloadIfRequested();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(DatabaseManager::i(), next);
    EXPECT_EQ(next->playerData, nullptr);
    EXPECT_TRUE(next->boxItemDataList.empty() && next->playerAnimalDataList.empty());
    ASSERT_NE(next->userConfigData, nullptr);
    EXPECT_EQ(next->userConfigData->rewardCount, 11);
    ASSERT_EQ(next->userAnimalDataList.size(), 2u);
    EXPECT_EQ(next->userAnimalDataList[0]->level, 4);
    // Two earlier rebirths and this reset make 3. Level 5 had no rebirths before, so it stands at
    // 1.
    EXPECT_EQ(next->userAnimalDataList[0]->rebirthCount, 3);
    EXPECT_EQ(next->userAnimalDataList[1]->level, 5);
    EXPECT_EQ(next->userAnimalDataList[1]->rebirthCount, 1);

    // The new run saves again.
    next->playerData = std::make_shared<PlayerData>();
    // The stop on saving belongs to the old manager and must not carry over to the new one.
    next->save();
    EXPECT_TRUE(store().hasKey("TEST__PlayerData"));
}

TEST_F(DatabaseTest, ALevelReachedInEveryRunCountsEveryReset) {
    // The builder creates a DebugManager as well, because the reload replaces the scene and the
    // next round looks one up to reset again.
    scene.setBuilder([](engine::Scene& s) {
        s.createRoot("DatabaseManager")->addComponent<DatabaseManager>()->load();
        s.createRoot("DebugManager")->addComponent<DebugManager>();
    });
    scene.createRoot("DebugManager")->addComponent<DebugManager>();
    for (int run = 0; run < 3; ++run) {
        auto played = std::make_shared<PlayerAnimalData>();
        // The level needs both a progress record and a player level that reaches it, so 6 is set
        // in both places.
        played->level = 6;
        DatabaseManager::i()->playerAnimalDataList.push_back(played);
        DatabaseManager::i()->playerData = std::make_shared<PlayerData>();
        DatabaseManager::i()->playerData->level = 6;
        scene.findObjectOfType<DebugManager>()->reset();
        scene.performReloadIfRequested();
    }
    const auto& kept = DatabaseManager::i()->userAnimalDataList;
    // Levels 1 to 5 were passed but have no progress record in this test, so only level 6 is
    // counted.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->level, 6);
    EXPECT_EQ(kept[0]->rebirthCount, 3);
}

// The shop and the list make a progress record for every level they show, reached or not.
TEST_F(DatabaseTest, AResetRebirthsOnlyTheLevelsTheRunReached) {
    // The level reached is the higher of the player's level and the best dog on the board. A
    // player at level 3 with a level 5 dog has therefore reached 5.
    struct Case {
        const char* name;
        int playerLevel;
        int dogOnBoard;  // 0: none
        int reached;
    } cases[] = {
        {"the best merge", 3, 0, 3},
        {"a dropped dog above it", 3, 5, 5},
        {"a new game", 1, 0, 1},
    };
    scene.setBuilder([](engine::Scene& s) {
        s.createRoot("DatabaseManager")->addComponent<DatabaseManager>()->load();
        s.createRoot("DebugManager")->addComponent<DebugManager>();
    });
    scene.createRoot("DebugManager")->addComponent<DebugManager>();
    auto kept = std::make_shared<PermanentUserAnimalData>();
    kept->level = 20;
    kept->rebirthCount = 4;  // saved counts stay as they are
    db->userAnimalDataList.push_back(kept);
    // Carried through all cases, since the kept counts build up from reset to reset. At the end
    // level 1 stands at 3, levels 2 and 3 at 2, levels 4 and 5 at 1, and level 20 still at 4.
    std::map<int, int> expected{{20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched anew in each case, as the reload of the case before has replaced the manager.
        DatabaseManager* run = DatabaseManager::i();
        run->playerData = std::make_shared<PlayerData>();
        run->playerData->level = c.playerLevel;
        if (c.dogOnBoard) {
            auto dog = std::make_shared<AnimalData>();
            dog->level = c.dogOnBoard;
            run->boxItemDataList.push_back(dog);
        }
        // Asking for a level's progress creates the record, so all 32 levels have one. Level 20
        // has one too, and its count must still not rise.
        for (int level = 1; level <= 32; ++level) AnimalLogic::getPlayerAnimalData(level);
        for (int level = 1; level <= c.reached; ++level) ++expected[level];
        scene.findObjectOfType<DebugManager>()->reset();
        scene.performReloadIfRequested();
        std::map<int, int> counts;
        for (const auto& p : DatabaseManager::i()->userAnimalDataList) counts[p->level] = p->rebirthCount;
        // Comparing whole maps also catches a level that should have no count at all, and the
        // order of the records does not matter.
        EXPECT_EQ(counts, expected);
    }
}

// Layouts refer to components and their operations by name, so these strings have to stay
// registered when a class is renamed.
TEST_F(DatabaseTest, LayoutsCanPlaceTheManagersAndBindTheReset) {
    const auto& registry = engine::ComponentRegistry::instance();
    ASSERT_NE(registry.find("DatabaseManager"), nullptr);
    const auto* debug = registry.find("DebugManager");
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->operations.count("reset"), 1u);
}

// Both resets run on the same manager, as the reload waits until after the second. The second must
// find no rebirths left to count.
TEST_F(DatabaseTest, ASecondResetBeforeTheReloadCountsNoRebirthTwice) {
    records_test::fillRecordSet(*db);
    auto* debug = scene.createRoot("DebugManager")->addComponent<DebugManager>();
    scene.setBuilder(
        [](engine::Scene& s) { s.createRoot("DatabaseManager")->addComponent<DatabaseManager>()->load(); });
    debug->reset();
    debug->reset();  // a double tap on the restart button
    scene.performReloadIfRequested();
    const auto& kept = DatabaseManager::i()->userAnimalDataList;
    ASSERT_EQ(kept.size(), 2u);
    // Two earlier rebirths and one counted reset give 3; counting the second tap as well would
    // give 4.
    EXPECT_EQ(kept[0]->rebirthCount, 3);
    EXPECT_EQ(kept[1]->rebirthCount, 1);
}
