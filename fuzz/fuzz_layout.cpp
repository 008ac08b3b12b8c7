// The layout loader on arbitrary JSON, against the real component registry and the shipped assets
// (so "template" includes reach real files). The assets folder is seen through a scratch folder
// that also holds a layout just outside it, whose node is named ESCAPED: a tree that contains it
// was built from a file outside the assets folder. A failed build must say why.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/layout/LayoutLoader.hpp"
#include "platform/resources/Resources.hpp"

namespace fs = std::filesystem;

namespace {
bool escaped(const engine::SceneNode& n) {
    if (n.name == "ESCAPED") return true;
    for (const auto& c : n.children())
        if (escaped(*c)) return true;
    return false;
}

fs::path scratch;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    fs::path dir = fs::temp_directory_path() / ("snoutville-fuzz-layout-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // libFuzzer ends a timed run through exit(); the scratch folder goes with it (the assets link,
    // not what it points to).
    scratch = dir;
    std::atexit([] {
        std::error_code gone;
        fs::remove_all(scratch, gone);
    });
    std::error_code ec;
    fs::remove(dir / "assets", ec);
    fs::create_directory_symlink(fs::absolute(engine::Resources::defaultRoot()), dir / "assets");
    for (const char* f : {"Escape.json", "Templates/Escape.json"}) {
        fs::create_directories((dir / f).parent_path());
        std::ofstream(dir / f) << R"({"name": "ESCAPED"})";
    }
    engine::Resources::setRoot(dir / "assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Json root = engine::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return 0;
    engine::BuildResult r = engine::build(engine::Template{"Fuzz/Input.json", std::move(root)});
    if (!r.root && r.error.empty()) std::abort();
    if (r.root && !r.error.empty()) std::abort();
    if (r.root && escaped(*r.root)) std::abort();
    return 0;
}
