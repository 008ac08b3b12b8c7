/*
 * Checks how resource names turn into files, text and parsed templates under a root folder, and
 * how missing, escaping, malformed or too deeply nested input is reported. Resources and the log
 * capture are global state: the fixture points both at its own data before a test and puts them
 * back after it. Tests that change the root may leave it so, since TearDown restores it, but the
 * environment test has to restore its variable itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

using namespace engine;
namespace fs = std::filesystem;

// Saves the root before replacing it, and collects the log lines so that tests can count warnings
// and errors with countLines.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = Resources::root();
        Resources::setRoot(assets);
        log::captureInto(&logLines);
    }
    void TearDown() override {
        // Capturing stops here because logLines is destroyed with the fixture, while the log would
        // still hold its address.
        log::captureInto(nullptr);
        Resources::setRoot(savedRoot_);
    }
    // The file a lookup found, relative to the assets folder ("" when absent).
    static std::string found(const std::optional<fs::path>& p) {
        // The comparison works on the path text alone, so it also shows which extension was
        // chosen; generic_string gives forward slashes on any platform.
        return p ? p->lexically_relative(assets).generic_string() : "";
    }
    long countLines(const std::string& needle) const {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    }

    // The macro must expand to a string literal, as it is joined to the next one at compile time.
    inline static const fs::path assets = SNOUTVILLE_TEST_DATA "/resources/assets";
    std::vector<std::string> logLines;

private:
    fs::path savedRoot_;
};

TEST_F(ResourcesTest, ProbesExtensionsInOrderThenTheExactPath) {
    EXPECT_EQ(found(Resources::spritePath("Sprites/both")), "Sprites/both.png");
    EXPECT_EQ(found(Resources::spritePath("Sprites/only")), "Sprites/only.svg");
    // A name that already has its extension matches none of the probes and is found by the exact
    // path, even though both.png would win for the bare name.
    EXPECT_EQ(found(Resources::spritePath("Sprites/both.svg")), "Sprites/both.svg");
    EXPECT_EQ(found(Resources::clipPath("Audio/SE/both")), "Audio/SE/both.ogg");
    EXPECT_EQ(found(Resources::clipPath("Audio/SE/only")), "Audio/SE/only.wav");
    // The caller's list sets the order: with .svg first, the same name now gives the other file.
    EXPECT_EQ(found(Resources::resolve("Sprites/both", {".svg", ".png"})), "Sprites/both.svg");

    struct Text {
        const char* path;
        const char* content;
    };
    // The contents tell which file was read: a .csv, a .txt, a .json and one without an extension.
    for (const Text& t : {Text{"Masters/csv/Table", "id,name\n1,csv\n"}, Text{"Texts/Note", "txt\n"},
                          Text{"Texts/Data", "{\"json\": true}\n"}, Text{"Texts/README", "exact\n"}}) {
        SCOPED_TRACE(t.path);
        auto text = Resources::loadText(t.path);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, t.content);
    }
}

TEST_F(ResourcesTest, MissingResourcesComeBackAbsent) {
    EXPECT_FALSE(Resources::spritePath("Sprites/none"));
    EXPECT_FALSE(Resources::spritePath("Audio/SE/both"));  // a clip is no sprite
    EXPECT_FALSE(Resources::clipPath("Audio/SE/none"));
    EXPECT_FALSE(Resources::loadText("Masters/csv/None"));
    EXPECT_FALSE(Resources::loadText("Texts"));  // a folder is no file
    std::string error;
    EXPECT_EQ(Resources::loadTemplate("Templates/None", &error), nullptr);
    EXPECT_EQ(error, "Templates/None.json: not found");
    // A root that doesn't exist must make lookups come back absent, not throw.
    Resources::setRoot(assets / "no-such-folder");
    EXPECT_FALSE(Resources::loadText("Texts/Note"));
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsFolderAreRefusedWithOneWarningEach) {
    ASSERT_TRUE(fs::exists(assets / "../outside.txt"));  // reachable, were ".." allowed
    // This path lies inside the assets folder and is refused all the same, because it is absolute.
    const std::string absolute = (assets / "Texts/Note").string();
    for (const std::string& p :
         {std::string(), std::string("../outside"), std::string("Texts/../../outside"), std::string(".."),
          std::string("/etc/hostname"), absolute, std::string("Texts\\Note"), std::string("Texts/..")}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(Resources::isSafePath(p));
        EXPECT_FALSE(Resources::loadText(p));
        EXPECT_FALSE(Resources::spritePath(p));
        EXPECT_EQ(Resources::loadTemplate(p), nullptr);
        // Four calls were made with this path, yet one warning is allowed. The closing quote in
        // the needle matters: without it, ".." would also match the line logged for "../outside"
        // and count 2.
        EXPECT_EQ(countLines("refused resource path '" + p + "'"), 1);
    }
    // Dots alone are no reason to refuse: "." is a harmless step, and in "..Note" they are part of
    // a file name.
    for (const char* p : {"Texts/Note", "Texts/./Note", "Texts/..Note", "Sprites/both.png"}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(Resources::isSafePath(p));
    }
}

TEST_F(ResourcesTest, TemplatesAreParsedOnceAndCachedByPath) {
    auto first = Resources::loadTemplate("Templates/Cached");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->file, "Templates/Cached.json");
    EXPECT_EQ(first->root.at("name"), "Cached");
    // The same pointer, not merely equal content, shows that the file wasn't parsed again.
    EXPECT_EQ(Resources::loadTemplate("Templates/Cached"), first);

    Resources::setRoot(assets);  // a new root drops what was cached
    auto second = Resources::loadTemplate("Templates/Cached");
    EXPECT_NE(second, first);
    // The first template is still read after the cache has dropped it, so what loadTemplate
    // returns must keep its template alive.
    EXPECT_EQ(second->root, first->root);
}

TEST_F(ResourcesTest, AMalformedTemplateIsLoggedWithTheFileAndTheJsonError) {
    std::string error;
    EXPECT_EQ(Resources::loadTemplate("Templates/Malformed", &error), nullptr);
    // Just the start is compared, as the rest is the JSON parser's own wording.
    EXPECT_THAT(error, ::testing::StartsWith("Templates/Malformed.json: parse error at line 2, column 17"));
    EXPECT_EQ(countLines("error: can't parse layout " + error), 1);
}

// A layout nested fifty thousand deep is refused as it is read, before anything copies it.
TEST_F(ResourcesTest, ATemplateNestedFarTooDeepIsRefused) {
    std::string tmpl = (fs::temp_directory_path() / "snoutville-deep-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and dir may
    // be set from it only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "Templates");
    std::string deep;
    // Each round opens an object and an array, so the text ends up 100,000 brackets deep, far
    // beyond the 512 levels in the expected message.
    for (int i = 0; i < 50000; ++i) deep += "{\"name\":\"n\",\"children\":[";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    std::ofstream(dir / "Templates" / "Deep.json") << deep;
    Resources::setRoot(dir);
    std::string error;
    EXPECT_EQ(Resources::loadTemplate("Templates/Deep", &error), nullptr);
    EXPECT_EQ(error, "Templates/Deep.json: nested deeper than 512 levels");
    Resources::clearTemplateCache();
    fs::remove_all(dir);
}

TEST_F(ResourcesTest, DefaultRootFollowsTheEnvironment) {
    const char* before = std::getenv("SNOUTVILLE_ASSETS");
    // The value is copied because setenv may invalidate the pointer from getenv. After that,
    // before serves just to tell whether the variable was set; if it wasn't, unsetenv has already
    // left it as it was.
    std::string saved = before ? before : "";
    setenv("SNOUTVILLE_ASSETS", "/opt/elsewhere/assets", 1);
    EXPECT_EQ(Resources::defaultRoot(), fs::path("/opt/elsewhere/assets"));
    unsetenv("SNOUTVILLE_ASSETS");
    EXPECT_NE(Resources::defaultRoot(), fs::path("/opt/elsewhere/assets"));
    EXPECT_FALSE(Resources::defaultRoot().empty());
    if (before) setenv("SNOUTVILLE_ASSETS", saved.c_str(), 1);
}
