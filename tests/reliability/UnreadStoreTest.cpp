#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;
namespace fs = std::filesystem;

namespace {
GameHarness::Options on(const fs::path& dataDir) {
    GameHarness::Options o;
    o.dataDir = dataDir.string();
    return o;
}
}  // namespace

// The saved game is held by another process while the game starts, so the game begins without
// it. What it plays meanwhile is never written over the save; once the save can be read, play
// goes on from it.
TEST(UnreadStoreTest, AGameStartedWithoutItsSaveNeverWritesOverItAndPicksItUpOnceReadable) {
    reliability::TempDir tmp;
    const fs::path dataDir = tmp.path() / "data";
    {
        GameHarness h(on(dataDir));
        ASSERT_TRUE(h.start());
        DatabaseManager::i()->playerData->level = 7;
        DatabaseManager::i()->playerData->gold = 1234;
        h.advance(1.5);
    }
    auto other = std::make_unique<SQLite::Database>((dataDir / engine::PreferenceStore::kFileName).string(),
                                                    SQLite::OPEN_READWRITE);
    other->exec("PRAGMA locking_mode=EXCLUSIVE");
    other->exec("BEGIN EXCLUSIVE");
    other->exec("COMMIT");  // exclusive mode keeps the lock after the commit

    GameHarness h(on(dataDir));
    engine::PreferenceStore::instance().setRetryInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(h.start());
    EXPECT_EQ(DatabaseManager::i()->playerData->level, 1);  // a new game, in memory
    h.advance(3);
    other.reset();
    h.advance(1);
    engine::PreferenceStore::instance().setRetryInterval(std::chrono::milliseconds(1000));

    ASSERT_NE(DatabaseManager::i(), nullptr);
    EXPECT_EQ(DatabaseManager::i()->playerData->level, 7);
    EXPECT_GE(DatabaseManager::i()->playerData->gold, 1234);
    nlohmann::json stored = SaveJson::dumpStore();
    EXPECT_EQ(stored["playerData"]["level"], 7);
}
