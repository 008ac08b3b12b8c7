#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

namespace {
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "snoutville-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        engine::log::init("");  // back to stderr only, before the folder goes
        fs::remove_all(dir);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
};

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

// A killed session keeps its log to its last line: nothing waits in a buffer for a warning.
TEST_F(LogFileTest, EveryLineIsInTheFileAsSoonAsItIsLogged) {
    engine::log::init(dir.string(), true);
    engine::log::info("started the island");
    EXPECT_NE(read("snoutville.log").find("info: started the island"), std::string::npos);
}

// The log rotates at its size bound and keeps a few older files, all owner only, whatever the umask.
TEST_F(LogFileTest, TheLogRotatesIntoAFewPrivateFilesOfBoundedSize) {
    mode_t old = umask(0);
    engine::log::init(dir.string(), true);
    const std::string line(200, 'x');
    for (int i = 0; i < 30000; ++i) engine::log::info("{} {}", i, line);  // about 6 MiB
    umask(old);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        files.push_back(e.path().filename().string());
        EXPECT_LE(fs::file_size(e.path()), 1024u * 1024u) << e.path();
        EXPECT_EQ(modeOf(e.path()), 0600u) << e.path();
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"snoutville.1.log", "snoutville.2.log", "snoutville.3.log",
                                               "snoutville.log"}));
    EXPECT_NE(read("snoutville.log").find("29999 x"), std::string::npos);
}
