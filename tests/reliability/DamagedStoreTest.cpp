#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/Base64.hpp"
#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "game/SaveNotice.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/GameHarness.hpp"
#include "ui/DialogManager.hpp"

using namespace Tumblepaw;
namespace fs = std::filesystem;

namespace {

engine::PreferenceStore& store() {
    return engine::PreferenceStore::instance();
}

struct Slot {
    const char* member;
    const char* suffix;
};
// Test listings name the record, not the bytes of the struct.
void PrintTo(const Slot& slot, std::ostream* os) {
    *os << slot.member;
}
const std::vector<Slot> kSlots = {{"playerData", DatabaseManager::PLAYER_DATA},
                                  {"mapData", DatabaseManager::MAP_DATA},
                                  {"boxDataList", DatabaseManager::BOX_DATA},
                                  {"boxItemDataList", DatabaseManager::BOX_ITEM_DATA},
                                  {"playerAnimalDataList", DatabaseManager::PLAYER_ANIMAL_DATA},
                                  {"userOptionData", DatabaseManager::USER_OPTION_DATA},
                                  {"userAnimalDataList", DatabaseManager::USER_ANIMAL_DATA},
                                  {"userConfigData", DatabaseManager::USER_CONFIG_DATA},
                                  {"userToolData", DatabaseManager::USER_TOOL_DATA}};
const std::vector<std::string> kPermanent = {"userAnimalDataList", "userConfigData", "userToolData"};

struct Damage {
    const char* name;
    // The damaged text from the good one and the good text of another key.
    std::function<std::string(const std::string& good, const std::string& other)> make;
};
const std::vector<Damage> kDamages = {
    {"flipped bit",
     [](const std::string& good, const std::string&) {
         std::string bytes = *Base64::decode(good);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
         return Base64::encode(bytes);
     }},
    {"truncated",
     [](const std::string& good, const std::string&) { return good.substr(0, good.size() / 2); }},
    {"emptied", [](const std::string&, const std::string&) { return std::string(); }},
    {"not Base64",
     [](const std::string&, const std::string&) { return std::string("level=99; gold=1e9 ??"); }},
    {"Base64 of garbage",
     [](const std::string&, const std::string&) {
         return Base64::encode(std::string("\x0a\xff\xff\xff\xff\x0f\x12\x03\x01\x02", 10) +
                               std::string(64, 'x'));
     }},
    {"record of another kind", [](const std::string&, const std::string& other) { return other; }},
};

// A game that has been played a little: dogs on the board, permanent records that aren't the
// fresh defaults. Returns its records as the game sees them right after a start.
nlohmann::json makeBaseline(const std::string& dataDir) {
    {
        GameHarness::Options o;
        o.dataDir = dataDir;
        GameHarness h(o);
        EXPECT_TRUE(h.start()) << h.error();
        h.advance(45);
        DatabaseManager* db = DatabaseManager::i();
        db->userAnimalDataList = {std::make_shared<PermanentUserAnimalData>(PermanentUserAnimalData{3, 2}),
                                  std::make_shared<PermanentUserAnimalData>(PermanentUserAnimalData{5, 1})};
        db->userToolData->spawnSpeed = 2;
        db->userConfigData->music = 0.25f;
        db->save();
    }
    GameHarness::Options o;
    o.dataDir = dataDir;
    GameHarness h(o);
    EXPECT_TRUE(h.start()) << h.error();
    return SaveJson::dumpRecords(*DatabaseManager::i());
}

// Play time and the stamp of the last save move with every frame played, so records are
// compared without them.
nlohmann::json withoutPlayTime(nlohmann::json records) {
    if (records["userConfigData"].is_object()) records["userConfigData"].erase("playTime");
    if (records["playerData"].is_object()) records["playerData"].erase("lastUpdated");
    return records;
}

// The file a warning says the damaged value was kept in ("... kept it in PATH").
std::string keptValue(const std::string& warning) {
    const std::string marker = "kept it in ";
    size_t at = warning.find(marker);
    return at == std::string::npos ? "" : warning.substr(at + marker.size());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DamagedStoreTest : public ::testing::TestWithParam<Slot> {};

}  // namespace

// Every kind of damage under one key: the game starts, warns once naming that key, loads every
// other record as saved, and its next save makes the key whole again without touching the rest.
TEST_P(DamagedStoreTest, TheGameStartsWarnsOnceAndKeepsEveryOtherRecord) {
    const Slot slot = GetParam();
    const std::string key = DatabaseManager::key(slot.suffix);
    const size_t index = static_cast<size_t>(
        std::find_if(kSlots.begin(), kSlots.end(), [&](const Slot& s) { return s.suffix == slot.suffix; }) -
        kSlots.begin());
    const std::string otherKey = DatabaseManager::key(kSlots[(index + 1) % kSlots.size()].suffix);
    reliability::TempDir tmp;
    const std::string dataDir = (tmp.path() / "data").string();
    const nlohmann::json baseline = withoutPlayTime(makeBaseline(dataDir));
    ASSERT_FALSE(baseline["playerAnimalDataList"].empty());

    store().open(dataDir);
    const std::string good = store().getString(key);
    const std::string other = store().getString(otherKey);
    store().close();
    ASSERT_FALSE(good.empty());

    for (const Damage& d : kDamages) {
        SCOPED_TRACE(key + " / " + d.name);
        store().open(dataDir);
        store().setString(key, d.make(good, other));
        store().close();

        std::vector<std::string> log;
        engine::log::captureInto(&log);
        GameHarness::Options o;
        o.dataDir = dataDir;
        GameHarness h(o);
        ASSERT_TRUE(h.start()) << h.error();
        nlohmann::json loaded = SaveJson::dumpRecords(*DatabaseManager::i());
        h.advance(2);  // one once-a-second save at least
        engine::log::captureInto(nullptr);

        std::vector<std::string> warnings;
        for (const std::string& line : log)
            if (line.rfind("warning: ", 0) == 0 && line.find("TEST_") != std::string::npos)
                warnings.push_back(line);
        ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
        EXPECT_NE(warnings[0].find(key), std::string::npos) << warnings[0];
        // The damaged value is kept before the save replaces it, owner only, where the warning says.
        const std::string kept = keptValue(warnings[0]);
        ASSERT_FALSE(kept.empty()) << warnings[0];
        EXPECT_EQ(readFile(kept), d.make(good, other));
        EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        for (const Slot& s : kSlots) {
            if (s.suffix == slot.suffix) continue;
            // The board's tiles and items belong together: a lost tile list is rebuilt, and the
            // items it carries go with it; tiles whose items were lost are free again.
            const std::string a = slot.member, b = s.member;
            if ((a == "boxDataList" && b == "boxItemDataList") ||
                (a == "boxItemDataList" && b == "boxDataList"))
                continue;
            EXPECT_EQ(withoutPlayTime(loaded)[s.member], baseline[s.member]) << s.member;
        }
        ASSERT_NE(DatabaseManager::i()->playerData, nullptr);
        EXPECT_GE(DatabaseManager::i()->playerData->gold, 0);

        // Saved again: whole once more, and the permanent records as they were.
        nlohmann::json stored = SaveJson::dumpStore();
        EXPECT_TRUE(stored.contains(slot.member));
        for (const std::string& member : kPermanent) {
            if (member == slot.member) continue;
            EXPECT_EQ(withoutPlayTime(stored)[member], baseline[member]) << member;
        }
    }
    // A few per key, the newest.
    int keptFiles = 0;
    for (const auto& e : fs::directory_iterator(fs::path(dataDir) / engine::PreferenceStore::kKeptDir))
        keptFiles += e.path().filename().string().rfind(key + ".", 0) == 0;
    EXPECT_EQ(keptFiles, engine::PreferenceStore::kKeptPerKey);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, DamagedStoreTest, ::testing::ValuesIn(kSlots),
                         [](const ::testing::TestParamInfo<Slot>& info) {
                             return std::string(info.param.member);
                         });

namespace {

size_t dogsAndBaskets() {
    size_t n = 0;
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        n += item && !dynamic_cast<const BuildingData*>(item.get());
    return n;
}

// The texts of the dialog on screen, joined; empty when none is shown.
std::string shownDialog() {
    auto* dialogs = UIModule::DialogManager::i();
    engine::SceneNode* canvas = dialogs ? dialogs->dialogCanvas.get() : nullptr;
    if (!canvas || !canvas->activeInHierarchy() || !canvas->child(0)->activeInHierarchy()) return "";
    std::string out;
    std::vector<engine::Text*> texts;
    canvas->getComponentsInChildren<engine::Text>(texts);
    for (engine::Text* t : texts) out += t->text + "\n";
    return out;
}

}  // namespace

// A level-8 game two saves old: whatever damages the newest generation of its player record or its
// board items, the start falls back to the generation before, not to a new game's record.
TEST(RecordGenerationTest, ADamagedNewestRecordFallsBackToTheSaveBefore) {
    for (const char* suffix : {DatabaseManager::PLAYER_DATA, DatabaseManager::BOX_ITEM_DATA}) {
        for (const Damage& d : kDamages) {
            const std::string key = DatabaseManager::key(suffix);
            SCOPED_TRACE(key + " / " + d.name);
            reliability::TempDir tmp;
            const std::string dataDir = (tmp.path() / "data").string();
            size_t items = 0;
            {
                GameHarness::Options o;
                o.dataDir = dataDir;
                GameHarness h(o);
                ASSERT_TRUE(h.start()) << h.error();
                h.advance(45);
                DatabaseManager* db = DatabaseManager::i();
                db->playerData->level = 8;
                db->playerData->gold = 5e6;
                db->save();
                store().flush();
                items = dogsAndBaskets();
                ASSERT_GE(items, 2u);
                db->playerData->gold = 6e6;
                auto last =
                    std::find_if(db->boxItemDataList.rbegin(), db->boxItemDataList.rend(),
                                 [](const auto& i) { return !dynamic_cast<const BuildingData*>(i.get()); });
                db->boxItemDataList.erase(std::next(last).base());
                db->save();
            }
            store().open(dataDir);
            store().setString(key,
                              d.make(store().getString(key),
                                     store().getString(DatabaseManager::key(DatabaseManager::MAP_DATA))));
            store().close();

            GameHarness::Options o;
            o.dataDir = dataDir;
            GameHarness h(o);
            ASSERT_TRUE(h.start()) << h.error();
            DatabaseManager* db = DatabaseManager::i();
            EXPECT_EQ(db->playerData->level, 8);
            EXPECT_GE(db->playerData->gold, 5e6);
            EXPECT_GE(dogsAndBaskets(), items - 1);
        }
    }
}

// Records sealed by a newer build, checksums intact: the game plays in memory, says so, and leaves
// every stored value as it was.
TEST(RecordGenerationTest, ASaveOfANewerFormatIsPlayedInMemoryAndNeverWrittenOver) {
    reliability::TempDir tmp;
    const std::string dataDir = (tmp.path() / "data").string();
    {
        GameHarness::Options o;
        o.dataDir = dataDir;
        GameHarness h(o);
        ASSERT_TRUE(h.start()) << h.error();
        h.advance(20);
    }
    std::map<std::string, std::string> newer;
    store().open(dataDir);
    for (const Slot& s : kSlots) {
        const std::string key = DatabaseManager::key(s.suffix);
        std::string bytes = *Base64::decode(store().getString(key));
        ASSERT_EQ(bytes.substr(0, 2), std::string("\x08\x01", 2)) << key;  // the format version comes first
        bytes[1] = '\x02';
        newer[key] = Base64::encode(bytes);
        store().setString(key, newer[key]);
    }
    store().close();

    std::vector<std::string> log;
    engine::log::captureInto(&log);
    {
        GameHarness::Options o;
        o.dataDir = dataDir;
        GameHarness h(o);
        ASSERT_TRUE(h.start()) << h.error();
        h.advance(5);
        EXPECT_TRUE(store().writingStopped());
        EXPECT_NE(shownDialog().find("Saving is off"), std::string::npos) << shownDialog();
    }
    engine::log::captureInto(nullptr);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("played in memory") != std::string::npos;
    }));
    store().open(dataDir);
    for (const auto& [key, text] : newer) EXPECT_EQ(store().getString(key), text) << key;
    store().close();
}

// Saves that keep failing (a full disk, a read-only folder, a store that is a folder) are told to
// the player once, after a few seconds; a failure that clears at once is not.
TEST(RecordGenerationTest, SavesThatKeepFailingAreToldOnce) {
    reliability::TempDir tmp;
    const std::string dataDir = (tmp.path() / "data").string();
    std::filesystem::create_directories(std::filesystem::path(dataDir) / engine::PreferenceStore::kFileName);
    GameHarness::Options o;
    o.dataDir = dataDir;
    GameHarness h(o);
    ASSERT_TRUE(h.start()) << h.error();
    if (auto* skip = h.find("**/SkipButton")) skip->getComponent<engine::Button>()->onClick.invoke();
    h.advance(1);
    EXPECT_EQ(shownDialog(), "") << "told before the failure lasted";
    h.advance(GameModule::SaveNotice::kFailingSeconds + 1);
    EXPECT_NE(shownDialog().find("Your progress can't be saved right now"), std::string::npos)
        << shownDialog();
    UIModule::DialogManager::i()->dialogCanvas->child(0)->setActive(false);
    h.advance(10);
    EXPECT_EQ(shownDialog(), "") << "told twice";
}
