/*
 * Shared support for tests that save and load the whole record set: a fixture with a scene, a
 * manager and a store, a filler that gives a manager known records, and a comparison of two
 * managers field by field. A test fills one manager, saves or dumps it, loads a second one and
 * compares the two. The store, the current scene and the log capture are shared by the process, so
 * the fixture sets them before each test and clears them after it. A field added to a record
 * belongs in both the filler and the comparison, or its loss goes unnoticed.
 */
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace records_test {

using namespace Tumblepaw;

// A scene with one DatabaseManager over an empty in-memory store; log lines are captured.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferenceStore::instance().open("");
        // The store is a single instance, so whatever an earlier test left in it has to go first.
        engine::PreferenceStore::instance().deleteAll();
        engine::Scene::setCurrent(&scene);
        db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        // Capture starts last, so lines logged while the store opens and the manager is created do
        // not count against tests that expect an empty log.
        engine::log::captureInto(&log);
    }
    void TearDown() override {
        // The log and the scene are members of the fixture, so the pointers to them are withdrawn
        // before the fixture is destroyed.
        engine::log::captureInto(nullptr);
        engine::Scene::setCurrent(nullptr);
        engine::PreferenceStore::instance().deleteAll();
        engine::PreferenceStore::instance().close();
    }
    // A second manager, as the next scene start would have.
    DatabaseManager* freshManager() { return scene.createRoot("Other")->addComponent<DatabaseManager>(); }
    // Returns copies of the captured lines that contain the text, in the order they were logged.
    // The match is case-sensitive.
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    engine::Scene scene;
    DatabaseManager* db = nullptr;
    std::vector<std::string> log;
};

inline engine::DateTime date(int64_t ticks, engine::DateTime::Kind kind = engine::DateTime::Kind::Local) {
    return {ticks, kind};
}

// Values chosen to catch lossy encodings: signed zero, a NaN payload, subnormals, the ends of
// the integer ranges, dates of every kind down to the single tick.
inline void fillRecordSet(DatabaseManager& db) {
    using K = engine::DateTime::Kind;
    db.playerData = std::make_shared<PlayerData>();
    db.playerData->level = std::numeric_limits<int32_t>::max();
    // About 3.3e299, with a fraction that fills the whole mantissa, so both a float and a
    // shortened decimal text would change it.
    db.playerData->gold = 1.0 / 3.0 * 1e300;
    // Doubles near 6.4e17 are 128 apart, so the final 1 is lost if the ticks ever pass through a
    // double.
    db.playerData->lastUpdated = date(639'021'168'000'000'001);

    db.mapData = std::make_shared<MapData>();
    db.mapData->level = 7;
    db.mapData->point = std::numeric_limits<int32_t>::min();

    // Gives ids 100 to 102 at (0, 0), (-1, 2) and (-2, 4), each with another box type.
    // SaveJsonTest spells out the second one, so changing the formulas means changing that test
    // too.
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<BoxData>();
        b->boxMasterId = 100 + i;
        b->x = -i;
        b->y = i * 2;
        b->boxType = i == 0 ? BoxType::CLOSED : i == 1 ? BoxType::ANIMAL : BoxType::BUILDING;
        db.boxDataList.push_back(b);
    }

    auto animal = std::make_shared<AnimalData>();
    animal->boxMasterId = 100;
    animal->level = 12;
    animal->attackBoxMasterId = 102;
    auto basket = std::make_shared<BasketData>();
    basket->boxMasterId = 101;
    basket->basketType = BasketType::SHOPBAG;
    basket->level = 9;
    auto building = std::make_shared<BuildingData>();
    building->boxMasterId = 102;
    building->level = 3;
    // Negative zero equals zero under ==, so only the bit comparison in expectSameNumber notices a
    // lost sign.
    building->exp = -0.0;
    building->canLevelup = true;
    auto animal2 = std::make_shared<AnimalData>();
    // This id has no entry in boxDataList: the records are stored as they are, without matching
    // items to boxes.
    animal2->boxMasterId = 103;
    animal2->level = 1;
    // The kinds are mixed and the animal comes twice, so a loader has to pick the class item by
    // item. SaveJsonTest addresses these items by index, so their order matters.
    db.boxItemDataList = {animal, basket, building, animal2};

    auto pa = std::make_shared<PlayerAnimalData>();
    pa->level = 4;
    pa->shopCount = 17;
    pa->mergeCount = 3;
    // A single tick here and the largest tick count below cover both ends of the range, each with
    // a kind other than the default.
    pa->lastShopRewardDate = date(1, K::Unspecified);
    auto pb = std::make_shared<PlayerAnimalData>();
    pb->level = 5;
    pb->lastShopRewardDate = date(engine::DateTime::kMaxTicks, K::Utc);
    db.playerAnimalDataList = {pa, pb};

    db.userOptionData = std::make_shared<UserOptionData>();
    auto& o = *db.userOptionData;
    // The seven option dates end in 1 to 7, so two fields swapped by an encoder show up as a
    // difference.
    o.lastDoubleDate = date(639'000'000'000'000'001);
    o.holdButtonFreeDate = date(639'000'000'000'000'002);
    o.quickMergeFreeDate = date(639'000'000'000'000'003);
    o.noAdsFreeDate = date(639'000'000'000'000'004, K::Utc);
    o.spawnLevelFree = 2;
    o.spawnLevelFreeDate = date(639'000'000'000'000'005);
    o.spawnSpeedFree = 3;
    o.spawnSpeedFreeDate = date(639'000'000'000'000'006);
    o.giftRateFree = -4;
    o.giftRateFreeDate = date(639'000'000'000'000'007, K::Unspecified);

    auto ua = std::make_shared<PermanentUserAnimalData>();
    ua->level = 4;
    ua->rebirthCount = 2;
    db.userAnimalDataList = {ua};

    db.userConfigData = std::make_shared<PermanentUserConfigData>();
    auto& c = *db.userConfigData;
    // 0.1 has no exact binary form, so the text written for it must read back as the very same
    // float.
    c.music = 0.1f;
    // The smallest positive float, about 1.4e-45, turns into zero wherever subnormals are flushed.
    c.sound = std::numeric_limits<float>::denorm_min();
    c.langType = LangType::JAPANESE;
    c.langChosen = true;
    c.playTime = std::bit_cast<double>(uint64_t{0x7FF8'0000'00AB'CDEF});  // NaN with a payload
    // The next double above 1500; it takes 17 significant digits to write, and with 16 it would
    // read back as 1500.
    c.fastCount = 1500.0000000000002;
    c.rewardCount = 11;
    c.registDate = date(637'000'000'000'000'000);
    // The opposite of the value a new record has, so a field that was skipped on the way cannot
    // pass as loaded.
    c.vibration = false;
    c.tapToMove = true;
    c.showLevels = true;
    c.reducedMotion = true;
    // Has to be one of the offered sizes, as decoding moves any other value to the nearest of
    // them.
    c.textScale = 1.25f;
    c.buildingHintSeen = true;

    db.userToolData = std::make_shared<PermanentUserToolData>();
    db.userToolData->spawnLevel = 1;
    db.userToolData->spawnSpeed = 2;
    db.userToolData->gitfRate = 3;

    // The date of this mission stays unset, so a default date makes the round trip as well.
    auto taps = std::make_shared<PlayerMissionData>();
    taps->category = MissionCategory::TAP;
    taps->rank = 2;
    taps->progress = 240;
    auto days = std::make_shared<PlayerMissionData>();
    days->category = MissionCategory::RETENSION;
    days->rank = 1;
    days->progress = 3;
    days->lastDate = date(639'021'168'000'000'003);
    db.playerMissionDataList = {taps, days};
    db.dailyGiftData = std::make_shared<DailyGiftData>();
    db.dailyGiftData->day = 4;
    db.dailyGiftData->lastClaimDate = date(639'021'168'000'000'004);
}

// Doubles and floats compare by their bits; with `anyNaN` two NaNs match whatever their payload
// (a text dump keeps NaN, not its payload).
inline void expectSameNumber(double a, double b, bool anyNaN, const char* what) {
    // Both sides must be NaN; a NaN against a number goes on to the bit comparison and fails
    // there.
    if (anyNaN && std::isnan(a) && std::isnan(b)) return;
    EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << what << ": " << a << " vs " << b;
}
inline void expectSameNumber(float a, float b, bool anyNaN, const char* what) {
    // The float overload compares the 32 stored bits, so music and sound are checked at their own
    // width.
    if (anyNaN && std::isnan(a) && std::isnan(b)) return;
    EXPECT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << what << ": " << a << " vs " << b;
}

// Records are compared in a fixed order, and lists element by element, so a reordered list counts
// as different. A failed ASSERT leaves only this function: the later records go unchecked while
// the calling test runs on. Apart from the daily gift, every single record must exist on both
// sides, so two empty managers do not pass.
inline void expectSameRecordSet(const DatabaseManager& a, const DatabaseManager& b, bool anyNaN = false) {
    ASSERT_TRUE(a.playerData && b.playerData);
    EXPECT_EQ(a.playerData->level, b.playerData->level);
    expectSameNumber(a.playerData->gold, b.playerData->gold, anyNaN, "gold");
    EXPECT_EQ(a.playerData->lastUpdated, b.playerData->lastUpdated);

    ASSERT_TRUE(a.mapData && b.mapData);
    EXPECT_EQ(a.mapData->level, b.mapData->level);
    EXPECT_EQ(a.mapData->point, b.mapData->point);

    // The loop indexes both lists by the length of the first, so the sizes must agree before it
    // starts.
    ASSERT_EQ(a.boxDataList.size(), b.boxDataList.size());
    for (size_t i = 0; i < a.boxDataList.size(); ++i) {
        EXPECT_EQ(a.boxDataList[i]->boxMasterId, b.boxDataList[i]->boxMasterId);
        EXPECT_EQ(a.boxDataList[i]->x, b.boxDataList[i]->x);
        EXPECT_EQ(a.boxDataList[i]->y, b.boxDataList[i]->y);
        EXPECT_EQ(a.boxDataList[i]->boxType, b.boxDataList[i]->boxType);
    }

    ASSERT_EQ(a.boxItemDataList.size(), b.boxItemDataList.size());
    for (size_t i = 0; i < a.boxItemDataList.size(); ++i) {
        const BoxItemAbst& x = *a.boxItemDataList[i];
        const BoxItemAbst& y = *b.boxItemDataList[i];
        EXPECT_EQ(x.boxMasterId, y.boxMasterId) << "item " << i;
        // Through these references typeid gives the actual class. Stopping here on a mismatch
        // keeps the reference casts below from throwing std::bad_cast.
        ASSERT_EQ(typeid(x), typeid(y)) << "item " << i;
        if (auto* p = dynamic_cast<const AnimalData*>(&x)) {
            auto& q = dynamic_cast<const AnimalData&>(y);
            EXPECT_EQ(p->level, q.level);
            EXPECT_EQ(p->attackBoxMasterId, q.attackBoxMasterId);
        } else if (auto* p = dynamic_cast<const BasketData*>(&x)) {
            auto& q = dynamic_cast<const BasketData&>(y);
            EXPECT_EQ(p->basketType, q.basketType);
            EXPECT_EQ(p->level, q.level);
        } else {
            // Whatever is neither an animal nor a basket is taken for a building. A further item
            // kind needs its own branch, or this cast throws.
            auto& p2 = dynamic_cast<const BuildingData&>(x);
            auto& q = dynamic_cast<const BuildingData&>(y);
            EXPECT_EQ(p2.level, q.level);
            expectSameNumber(p2.exp, q.exp, anyNaN, "exp");
            EXPECT_EQ(p2.canLevelup, q.canLevelup);
        }
    }

    ASSERT_EQ(a.playerAnimalDataList.size(), b.playerAnimalDataList.size());
    for (size_t i = 0; i < a.playerAnimalDataList.size(); ++i) {
        const auto& p = *a.playerAnimalDataList[i];
        const auto& q = *b.playerAnimalDataList[i];
        EXPECT_EQ(p.level, q.level);
        EXPECT_EQ(p.shopCount, q.shopCount);
        EXPECT_EQ(p.mergeCount, q.mergeCount);
        EXPECT_EQ(p.lastShopRewardDate, q.lastShopRewardDate);
    }

    ASSERT_TRUE(a.userOptionData && b.userOptionData);
    const auto& o = *a.userOptionData;
    const auto& p = *b.userOptionData;
    EXPECT_EQ(o.lastDoubleDate, p.lastDoubleDate);
    EXPECT_EQ(o.holdButtonFreeDate, p.holdButtonFreeDate);
    EXPECT_EQ(o.quickMergeFreeDate, p.quickMergeFreeDate);
    EXPECT_EQ(o.noAdsFreeDate, p.noAdsFreeDate);
    EXPECT_EQ(o.spawnLevelFree, p.spawnLevelFree);
    EXPECT_EQ(o.spawnLevelFreeDate, p.spawnLevelFreeDate);
    EXPECT_EQ(o.spawnSpeedFree, p.spawnSpeedFree);
    EXPECT_EQ(o.spawnSpeedFreeDate, p.spawnSpeedFreeDate);
    EXPECT_EQ(o.giftRateFree, p.giftRateFree);
    EXPECT_EQ(o.giftRateFreeDate, p.giftRateFreeDate);

    ASSERT_EQ(a.userAnimalDataList.size(), b.userAnimalDataList.size());
    for (size_t i = 0; i < a.userAnimalDataList.size(); ++i) {
        EXPECT_EQ(a.userAnimalDataList[i]->level, b.userAnimalDataList[i]->level);
        EXPECT_EQ(a.userAnimalDataList[i]->rebirthCount, b.userAnimalDataList[i]->rebirthCount);
    }

    ASSERT_TRUE(a.userConfigData && b.userConfigData);
    const auto& c = *a.userConfigData;
    const auto& d = *b.userConfigData;
    expectSameNumber(c.music, d.music, anyNaN, "music");
    expectSameNumber(c.sound, d.sound, anyNaN, "sound");
    EXPECT_EQ(c.langType, d.langType);
    EXPECT_EQ(c.langChosen, d.langChosen);
    expectSameNumber(c.playTime, d.playTime, anyNaN, "playTime");
    expectSameNumber(c.fastCount, d.fastCount, anyNaN, "fastCount");
    EXPECT_EQ(c.rewardCount, d.rewardCount);
    EXPECT_EQ(c.registDate, d.registDate);
    EXPECT_EQ(c.vibration, d.vibration);
    EXPECT_EQ(c.tapToMove, d.tapToMove);
    EXPECT_EQ(c.showLevels, d.showLevels);
    EXPECT_EQ(c.reducedMotion, d.reducedMotion);
    // Plain equality is enough here, since 1, 1.25 and 1.5 are exact in binary.
    EXPECT_EQ(c.textScale, d.textScale);
    EXPECT_EQ(c.buildingHintSeen, d.buildingHintSeen);

    ASSERT_TRUE(a.userToolData && b.userToolData);
    EXPECT_EQ(a.userToolData->spawnLevel, b.userToolData->spawnLevel);
    EXPECT_EQ(a.userToolData->spawnSpeed, b.userToolData->spawnSpeed);
    EXPECT_EQ(a.userToolData->gitfRate, b.userToolData->gitfRate);

    ASSERT_EQ(a.playerMissionDataList.size(), b.playerMissionDataList.size());
    for (size_t i = 0; i < a.playerMissionDataList.size(); ++i) {
        const PlayerMissionData &m = *a.playerMissionDataList[i], &n = *b.playerMissionDataList[i];
        EXPECT_EQ(m.category, n.category);
        EXPECT_EQ(m.rank, n.rank);
        EXPECT_EQ(m.progress, n.progress);
        EXPECT_EQ(m.lastDate, n.lastDate);
    }
    // The daily gift may be absent, but then on both sides. The conversion is spelled out because
    // a shared_ptr does not turn into a bool by itself in a comparison.
    ASSERT_EQ(bool(a.dailyGiftData), bool(b.dailyGiftData));
    if (a.dailyGiftData) {
        EXPECT_EQ(a.dailyGiftData->day, b.dailyGiftData->day);
        EXPECT_EQ(a.dailyGiftData->lastClaimDate, b.dailyGiftData->lastClaimDate);
    }
}

}  // namespace records_test
