/*
 * Checks the records and the settings on their own: the values records hold straight after
 * construction, the text size that comes out of a RecordCodec round trip, the names of the store
 * keys, and what AppDefine makes of settings.json. The resource root, the log capture and the
 * settings AppDefine has read outlive a single test, so the settings tests use a fixture that
 * redirects them and puts them back. Each of those tests changes the file, reloads, then checks
 * the accessors and the captured log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/AnimalData.hpp"
#include "core/AppDefine.hpp"
#include "core/BasketData.hpp"
#include "core/BuildingData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/PermanentUserConfigData.hpp"
#include "core/PlayerData.hpp"
#include "core/RecordCodec.hpp"
#include "core/UserOptionData.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

using namespace Tumblepaw;

TEST(RecordsTest, ConstructionGivesZeroesExceptVibration) {
    PermanentUserConfigData config;
    // The one flag here that starts as true, so a player without stored settings gets vibration.
    EXPECT_TRUE(config.vibration);
    EXPECT_EQ(config.music, 0.0f);
    EXPECT_EQ(config.sound, 0.0f);
    EXPECT_EQ(config.langType, LangType::ENGLISH);
    EXPECT_EQ(config.registDate.ticks, 0);

    BuildingData building;
    EXPECT_EQ(building.level, 0);
    EXPECT_EQ(building.exp, 0.0);
    EXPECT_FALSE(building.canLevelup);

    BasketData basket;
    EXPECT_EQ(basket.basketType, BasketType::ANIMAL);
    EXPECT_EQ(basket.level, 0);

    AnimalData animal;
    EXPECT_EQ(animal.boxMasterId, 0);
    EXPECT_EQ(animal.attackBoxMasterId, 0);

    PlayerData player;
    EXPECT_EQ(player.level, 0);
    EXPECT_EQ(player.lastUpdated.ticks, 0);

    UserOptionData options;
    // The braces copy the dates into a list, so a failure shows the ticks but not which field they
    // came from.
    for (const engine::DateTime& d :
         {options.lastDoubleDate, options.holdButtonFreeDate, options.quickMergeFreeDate,
          options.noAdsFreeDate, options.spawnLevelFreeDate, options.spawnSpeedFreeDate,
          options.giftRateFreeDate})
        EXPECT_EQ(d.ticks, 0);
}

TEST(RecordsTest, AStoredTextSizeTheSettingsDoNotOfferReadsAsTheNearestOne) {
    // 7.0 lies above the largest size and gives 1.5, 0.0 lies below the smallest and gives 1.0.
    // 1.3 is 0.05 from 1.25 but 0.2 from 1.5. NaN is near nothing and falls back to 1.0.
    const std::pair<float, float> cases[] = {
        {1.25f, 1.25f}, {7.0f, 1.5f}, {1.3f, 1.25f}, {0.0f, 1.0f}, {std::nanf(""), 1.0f}};
    for (auto [stored, read] : cases) {
        auto c = std::make_shared<PermanentUserConfigData>();
        c->textScale = stored;
        std::shared_ptr<PermanentUserConfigData> back;
        ASSERT_TRUE(RecordCodec::decode(RecordCodec::encode(c), back, nullptr));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->textScale, read) << stored;
    }
}

TEST(RecordsTest, ARecordSetStartsWithAbsentRecordsAndEmptyLists) {
    DatabaseManager db;
    EXPECT_FALSE(db.playerData || db.mapData || db.userOptionData || db.userConfigData || db.userToolData);
    EXPECT_TRUE(db.boxDataList.empty() && db.boxItemDataList.empty() && db.playerAnimalDataList.empty() &&
                db.playerMissionDataList.empty() && db.userAnimalDataList.empty());
}

TEST(RecordsTest, KeysAreThePrefixFollowedByTheSuffix) {
    EXPECT_EQ(DatabaseManager::key(DatabaseManager::PLAYER_DATA), "TEST__PlayerData");
    EXPECT_EQ(DatabaseManager::key(DatabaseManager::BOX_ITEM_DATA), "TEST__BoxItemData");
    EXPECT_EQ(DatabaseManager::key(DatabaseManager::USER_TOOL_DATA), "TEST__UserToolData");
}

namespace {
// Points the resources at a folder holding only `settings.json` with the given text.
class AppDefineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("records_settings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Resources::setRoot(dir);
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        engine::log::captureInto(nullptr);
        // The root has to be back before the reload, or AppDefine would read the temporary file
        // again and hand its values to later tests.
        engine::Resources::setRoot(engine::Resources::defaultRoot());
        AppDefine::reloadSettings();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the reload reads it.
        std::ofstream(dir / "settings.json") << text;
        AppDefine::reloadSettings();
    }
    std::filesystem::path dir;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(AppDefineSettingsTest, StoreAddressIsBuiltFromTheSettings) {
    write(R"({"storeBundleId": "com.example.game", "androidStoreUrl": "https://store.example/details",
              "policyUrl": "https://example.org/policy"})");
    EXPECT_EQ(AppDefine::BUBDLE(), "com.example.game");
    EXPECT_EQ(AppDefine::ANDROID_STORE_URL(), "https://store.example/details?id=com.example.game&hl=ja");
    EXPECT_EQ(AppDefine::POLICY_URL(), "https://example.org/policy");
    EXPECT_TRUE(log.empty());
}

// Nothing is built in: what the settings lack or spoil stays empty, and nothing unsafe is taken.
TEST_F(AppDefineSettingsTest, UnusableEntriesAreLeftEmpty) {
    struct Case {
        const char* text;  // null: no settings file at all
        size_t warnings;
    };
    // A missing or unreadable file costs one warning, while an empty object costs none. The last
    // two cases each hold two unusable entries and expect two.
    for (const Case& c : {Case{nullptr, 1},
                          {"not json", 1},
                          {"{}", 0},
                          {R"j({"storeBundleId": 5, "policyUrl": "javascript:alert(1)"})j", 2},
                          {R"({"storeBundleId": "", "androidStoreUrl": "file:///etc/passwd"})", 2}}) {
        log.clear();
        // Removing a file that is not there is no error, which the first case relies on.
        std::filesystem::remove(dir / "settings.json");
        if (c.text)
            write(c.text);
        else
            AppDefine::reloadSettings();
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        EXPECT_EQ(AppDefine::BUBDLE(), "");
        EXPECT_EQ(AppDefine::ANDROID_STORE_URL(), "");
        EXPECT_EQ(AppDefine::POLICY_URL(), "");
        EXPECT_EQ(log.size(), c.warnings);
    }
}
