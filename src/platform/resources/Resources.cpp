/*
 * Turns resource paths from data files into files under one assets folder, and loads text and
 * parsed JSON layouts from them. The folder and the layout cache are function-local statics shared
 * by the static methods: the first root() call settles the folder unless setRoot() has done so,
 * and setRoot() also empties the cache. Lookups pass through resolve(), which refuses unsafe paths
 * before touching the disk and then tries extensions in order. Failures come back as an empty
 * optional or a null pointer.
 */
#include "platform/resources/Resources.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "platform/log/Log.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::optional<fs::path>& rootSlot() {
    static std::optional<fs::path> r;
    return r;
}

std::map<std::string, std::shared_ptr<const Template>, std::less<>>& templateCache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> c;
    return c;
}

// The error_code overload turns a missing or unreadable path into false instead of an exception;
// isFile() does the same.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Warns once per refused path, so a bad layout loaded every frame doesn't flood the log.
bool checkSafe(std::string_view path) {
    if (Resources::isSafePath(path)) return true;
    static std::set<std::string, std::less<>> warned;
    if (warned.find(path) == warned.end()) {
        warned.emplace(path);
        log::warning("refused resource path '{}': it must stay inside the assets folder", path);
    }
    return false;
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets only eof and fail, so bad() singles out a real read error.
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

void Resources::setRoot(fs::path dir) {
    rootSlot() = std::move(dir);
    clearTemplateCache();  // another folder, other files
}

const fs::path& Resources::root() {
    auto& r = rootSlot();
    // Worked out once and then kept, so a later change to the environment variable has no effect.
    if (!r) r = defaultRoot();
    return *r;
}

std::vector<fs::path> Resources::candidateRoots(const fs::path& exeDir) {
    std::vector<fs::path> out;
    if (!exeDir.empty()) {
        out.push_back(exeDir / "assets");
        // For /opt/game/bin this gives /opt/game/assets.
        out.push_back(exeDir.parent_path() / "assets");
        out.push_back(exeDir.parent_path() / "share" / "snoutville-stars");
    }
#ifdef SNOUTVILLE_SOURCE_ASSETS
    out.emplace_back(SNOUTVILLE_SOURCE_ASSETS);
#endif
    return out;
}

bool Resources::holdsAssets(const fs::path& dir) {
    return isFile(dir / "settings.json") && isDir(dir / "Scenes");
}

std::optional<fs::path> Resources::findRoot(const std::vector<fs::path>& candidates, std::string* error) {
    for (const fs::path& dir : candidates)
        if (holdsAssets(dir)) return dir;
    if (error) {
        std::string tried;
        for (const fs::path& dir : candidates) tried += (tried.empty() ? "" : ", ") + dir.string();
        *error = "can't find the game's assets (tried " + (tried.empty() ? std::string("nothing") : tried) +
                 "); pass --assets DIR";
    }
    return std::nullopt;
}

std::vector<fs::path> Resources::searchedRoots() {
    std::error_code ec;
    // If the link can't be read, exeDir stays empty and only the compiled-in source folder, if
    // defined, remains a candidate.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return candidateRoots(ec ? fs::path() : exe.parent_path());
}

std::optional<fs::path> Resources::environmentRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("SNOUTVILLE_ASSETS"); env && *env) return fs::path(env);
    return std::nullopt;
}

fs::path Resources::defaultRoot() {
    if (auto env = environmentRoot()) return *env;
    if (auto found = findRoot(searchedRoots())) return *found;
#ifdef SNOUTVILLE_SOURCE_ASSETS
    return fs::path(SNOUTVILLE_SOURCE_ASSETS);
#else
    return fs::path("assets");
#endif
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash still yields a last, empty step: for "a/", start
    // reaches 2, the size, and the loop breaks there. Whole steps are compared, so "a/../b" is
    // refused while "a..b" passes.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view step =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (step == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::resolve(std::string_view path, std::initializer_list<const char*> exts) {
    if (!checkSafe(path)) return std::nullopt;
    const fs::path& base = root();
    std::string rel(path);
    for (const char* ext : exts) {
        // The extension is appended, not substituted, so a dotted name such as "pig.v2" becomes
        // "pig.v2.png".
        fs::path p = base / (rel + ext);
        if (isFile(p)) return p;
    }
    fs::path exact = base / rel;
    if (isFile(exact)) return exact;
    return std::nullopt;
}

std::optional<fs::path> Resources::spritePath(std::string_view path) {
    return resolve(path, {".png", ".svg"});
}

std::optional<fs::path> Resources::clipPath(std::string_view path) {
    return resolve(path, {".ogg", ".wav"});
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto p = resolve(path, {".csv", ".txt", ".json"});
    if (!p) return std::nullopt;
    return readFile(*p);
}

std::shared_ptr<const Template> Resources::loadTemplate(std::string_view path, std::string* error) {
    auto& cache = templateCache();
    // A hit returns without touching `error`. Failures are never stored, so a failed path is tried
    // again on the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto fail = [&](const std::string& message) -> std::shared_ptr<const Template> {
        if (error) *error = message;
        return nullptr;
    };
    std::string file = std::string(path) + ".json";
    // Tested ahead of resolve(), which returns the same empty result for refused and missing
    // paths; this way the caller gets a distinct message. checkSafe() is called just for its
    // one-time warning.
    if (!isSafePath(path)) {
        checkSafe(path);
        return fail(file + ": refused resource path");
    }
    auto p = resolve(path, {".json"});
    if (!p) return fail(file + ": not found");
    // From here on, messages and the template name the file actually found, relative to the root.
    file = p->lexically_relative(root()).generic_string();
    auto text = readFile(*p);
    if (!text) return fail(file + ": can't read it");
    auto t = std::make_shared<Template>();
    t->file = file;
    // A layout nests a node and its children list per level, and the loader stops at a hundred
    // levels anyway; far deeper JSON would only overflow the stack of whatever copies it.
    constexpr int kMaxJsonDepth = 512;
    // Unrelated to the library's exceptions, so the parse_error handler can't catch it.
    struct TooDeep {};
    try {
        // The parser calls this as it goes, so throwing stops it early: depth 512 passes, 513
        // throws. Returning true keeps the parsed value.
        t->root = Json::parse(*text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        std::string message = file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        log::error("can't parse layout {}", message);
        return fail(message);
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
        std::string what = e.what();
        // The rfind at position 0 is a prefix test, so a message without the tag stays whole even
        // if it contains "] ".
        if (size_t cut = what.find("] "); what.rfind("[json.", 0) == 0 && cut != std::string::npos)
            what = what.substr(cut + 2);
        std::string message = file + ": " + what;
        log::error("can't parse layout {}", message);
        return fail(message);
    }
    cache.emplace(std::string(path), t);
    return t;
}

void Resources::clearTemplateCache() {
    // Drops only the cache's own references; a template a caller still holds stays alive.
    templateCache().clear();
}

}  // namespace engine
