// Saved games written by earlier versions must keep loading. Each folder in data/saves holds a
// store file as the game left it and `expected.json`, the `save dump` of it when it was made.
// Never regenerate a fixture to make this pass: add a new folder for a new format instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DatabaseManager.hpp"
#include "core/SaveJson.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "support/RunGame.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
fs::path savesDir() {
    return fs::path(SNOUTVILLE_TEST_DATA) / "saves";
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(savesDir(), ec))
        if (fs::exists(e.path() / engine::PreferenceStore::kFileName))
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every member of `expected` is in `actual` with the same value; `actual` may hold more (a later
// version may dump more fields). Failures name the path of the first difference.
void expectContains(const json& actual, const json& expected, const std::string& path) {
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << path << " is " << actual.dump();
        for (const auto& [k, v] : expected.items()) {
            ASSERT_TRUE(actual.contains(k)) << path << "." << k << " is missing";
            expectContains(actual[k], v, path + "." + k);
        }
    } else if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << path << " is " << actual.dump();
        ASSERT_EQ(actual.size(), expected.size()) << path;
        for (size_t i = 0; i < expected.size(); ++i)
            expectContains(actual[i], expected[i], path + "[" + std::to_string(i) + "]");
    } else {
        ASSERT_EQ(actual, expected) << path;
    }
}

class SaveCompatTest : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir;
    json expected;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("snoutville-savecompat-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A copy: loading may write the store back, and the fixture must stay as it was made.
        fs::copy_file(savesDir() / GetParam() / engine::PreferenceStore::kFileName,
                      dir / engine::PreferenceStore::kFileName);
        std::ifstream in(savesDir() / GetParam() / "expected.json");
        expected = json::parse(in, nullptr, false);
        ASSERT_FALSE(expected.is_discarded()) << "expected.json of " << GetParam() << " is not JSON";
        ASSERT_TRUE(expected.is_object());
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST(SaveCompatFixtures, ThereAreFixturesToLoad) {
    EXPECT_FALSE(fixtureNames().empty()) << "no store files under " << savesDir();
}

TEST_P(SaveCompatTest, TheDatabaseManagerLoadsEveryRecordUndamaged) {
    auto& store = engine::PreferenceStore::instance();
    ASSERT_TRUE(store.open(dir.string()));
    std::vector<std::string> log;
    engine::log::captureInto(&log);
    engine::Scene scene;
    engine::Scene::setCurrent(&scene);
    auto* db = scene.createRoot("DatabaseManager")->addComponent<Tumblepaw::DatabaseManager>();
    db->load();
    json loaded = Tumblepaw::SaveJson::dumpRecords(*db);
    engine::Scene::setCurrent(nullptr);
    engine::log::captureInto(nullptr);
    store.close();

    // Every key the fixture holds decodes: dumpStore leaves out what it can't read, so the
    // expected dump names exactly the records that were there.
    for (const auto& l : log) EXPECT_EQ(l.find("warning"), std::string::npos) << l;
    for (const auto& [k, v] : expected.items()) {
        SCOPED_TRACE(k);
        expectContains(loaded, json{{k, v}}, GetParam());
    }
    // Settings saved before the comfort options read as off, the text at its usual size, the
    // house hint not told yet.
    if (expected.contains("userConfigData") && !expected["userConfigData"].contains("textScale"))
        expectContains(loaded["userConfigData"],
                       json{{"tapToMove", false},
                            {"showLevels", false},
                            {"reducedMotion", false},
                            {"textScale", 1.0},
                            {"buildingHintSeen", false}},
                       GetParam());
}

TEST_P(SaveCompatTest, TheBinaryDumpsTheSameRecords) {
    GameRun r = runGame("--data-dir " + dir.string() + " save dump");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The log may share the captured output; the dump is the JSON object that ends it.
    size_t at = r.output.find("\n{");
    json dump = json::parse(at == std::string::npos ? r.output : r.output.substr(at + 1), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.output;
    expectContains(dump, expected, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveCompatTest, ::testing::ValuesIn(fixtureNames()),
                         [](const auto& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SaveCompatTest);
