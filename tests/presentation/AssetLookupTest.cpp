/*
 * Checks that template and sprite lookups answer from a cache after the first request for a path,
 * misses included. The fixture builds a temporary resource folder, points the shared resource root
 * at it and clears both finders' caches around each test. The tests then change the disk between
 * two lookups to tell a remembered answer from a fresh load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/Resources.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"

namespace fs = std::filesystem;
using Tumblepaw::SpriteFinder;
using Tumblepaw::TemplateFinder;

namespace {
class AssetLookupTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("snoutville-assets-" + std::to_string(::getpid()));
    // The root in force before the test, put back afterwards because it is shared by the whole
    // process.
    fs::path previous;
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "Sprites");
        previous = engine::Resources::root();
        engine::Resources::setRoot(root);
        // The caches outlive a test, so entries left by an earlier one would answer here and upset
        // the size checks.
        TemplateFinder::clearCache();
        SpriteFinder::clearCache();
    }
    void TearDown() override {
        TemplateFinder::clearCache();
        SpriteFinder::clearCache();
        engine::Resources::setRoot(previous);
        fs::remove_all(root);
    }
    // Takes the path with its extension, which lookups leave out. The temporary stream closes at
    // the end of the statement, so the file is complete before the next lookup.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};
}  // namespace

TEST_F(AssetLookupTest, TemplatesAreLoadedOnceAndHandedOutIdentically) {
    write("Templates/Panel.json", R"({"name": "Panel"})");
    auto first = TemplateFinder::getTemplate("Templates/Panel");
    ASSERT_NE(first, nullptr);
    fs::remove(root / "Templates/Panel.json");  // a second load would now fail
    EXPECT_EQ(TemplateFinder::getTemplate("Templates/Panel"), first);
    EXPECT_EQ(TemplateFinder::templateList().size(), 1u);
}

TEST_F(AssetLookupTest, AMissingTemplateIsRememberedAsAbsentAndPathsAreCaseSensitive) {
    EXPECT_EQ(TemplateFinder::getTemplate("Templates/Later"), nullptr);
    write("Templates/Later.json", R"({"name": "Later"})");
    EXPECT_EQ(TemplateFinder::getTemplate("Templates/Later"), nullptr);  // not tried again
    write("Templates/Case.json", R"({"name": "Case"})");
    EXPECT_NE(TemplateFinder::getTemplate("Templates/Case"), nullptr);
    EXPECT_EQ(TemplateFinder::getTemplate("Templates/case"), nullptr);
    // Misses take up entries too: Later and case are held as absent, Case as loaded.
    EXPECT_EQ(TemplateFinder::templateList().size(), 3u);
}

TEST_F(AssetLookupTest, SpritesAreFoundOnceAndAMissingOneStaysMissing) {
    write("Sprites/dog.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    auto dog = SpriteFinder::getSprite("Sprites/dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->path, "Sprites/dog");
    EXPECT_EQ(SpriteFinder::getSprite("Sprites/dog"), dog);
    EXPECT_EQ(SpriteFinder::getSprite("Sprites/cat"), nullptr);
    write("Sprites/cat.png", "not looked at again");
    EXPECT_EQ(SpriteFinder::getSprite("Sprites/cat"), nullptr);
    EXPECT_EQ(SpriteFinder::getSprite("Sprites/Dog"), nullptr);
    // One entry for dog, plus one each for the absent cat and Dog.
    EXPECT_EQ(SpriteFinder::spriteList().size(), 3u);
}
