/*
 * Tests which folder the save data goes to and how that folder is made. resolveDataDir picks a
 * path from the override, XDG_DATA_HOME and HOME, in that order, and ensureDataDir creates the
 * folder or says why it can't. EnvVar changes the environment for one scope, and the creation
 * tests each work in a fresh folder from mkdtemp.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/store/DataDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
  public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the object; a string literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // A copy of the old value, or empty if the variable was unset, so that the destructor can tell
    // the two apart.
    std::optional<std::string> old_;
};

// Returns the permission bits without the file type. The struct starts zeroed, so a path that
// can't be read gives 0.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(DataDirTest, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The override wins and is used as given, even when relative. An empty XDG_DATA_HOME counts as
    // unset.
    const Case cases[] = {
        {"/tmp/mine", "/xdg", "/home/p", "/tmp/mine"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/snoutville-stars"},
        {"", "", "/home/p", "/home/p/.local/share/snoutville-stars"},
        {"", nullptr, "/home/p", "/home/p/.local/share/snoutville-stars"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"", "data", "/home/p", "/home/p/.local/share/snoutville-stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overrideDir) + " | " + (c.xdg ? c.xdg : "(unset)"));
        // Both variables go back to their old values at the end of each round, so no case sees the
        // settings of another.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(resolveDataDir(c.overrideDir), fs::path(c.expected));
    }
}

TEST(DataDirTest, WithoutHomeFallsBackToTheAccountsHomeFolder) {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // The account's home folder differs from machine to machine, so only the shape of the path is
    // checked.
    fs::path dir = resolveDataDir("");
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "snoutville-stars");
}

class EnsureDataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the string must be writable and holds the real
        // folder name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "snoutville-datadir-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
    }
    void TearDown() override {
        // With an error code given, a failed removal is ignored instead of throwing during
        // clean-up.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(EnsureDataDirTest, CreatesMissingFoldersPrivately) {
    mode_t old = umask(0);  // even a permissive umask must not open the new folders up
    fs::path dir = root / "share" / "snoutville-stars";
    std::string error;
    bool ok = ensureDataDir(dir, &error);
    // The umask belongs to the whole process, so it is put back before an assert can leave the
    // test.
    umask(old);
    ASSERT_TRUE(ok) << error;
    // The parent folder created on the way has to be private too, not just the last one.
    EXPECT_EQ(modeOf(root / "share"), 0700u);
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_TRUE(ensureDataDir(dir / "", &error)) << "again, with a trailing separator";
}

TEST_F(EnsureDataDirTest, LeavesAnExistingFolderAsItIs) {
    fs::path dir = root / "shared";
    fs::create_directory(dir);
    // Set explicitly, since the mode create_directory gives depends on the umask.
    chmod(dir.c_str(), 0755);
    // The error text is optional, so null is accepted here.
    EXPECT_TRUE(ensureDataDir(dir, nullptr));
    EXPECT_EQ(modeOf(dir), 0755u);
}

TEST_F(EnsureDataDirTest, FailsWithAReasonWhenAFileIsInTheWay) {
    std::ofstream(root / "file") << "x";
    // Once the file stands where the folder should be, and once it stands where a parent should
    // be.
    for (const fs::path& dir : {root / "file", root / "file" / "below"}) {
        std::string error;
        EXPECT_FALSE(ensureDataDir(dir, &error)) << dir;
        EXPECT_NE(error.find("file"), std::string::npos) << error;
    }
    std::string error;
    // An empty path is refused as well, again with a reason.
    EXPECT_FALSE(ensureDataDir("", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
