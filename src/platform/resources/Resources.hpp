#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/layout/Template.hpp"

namespace engine {

// Assets by resource path ("Masters/csv/BoxMaster", "Sprites/Animals/animal_01"): relative to
// the assets folder, without extension. A missing resource comes back absent. Resource paths
// come from data files, so a path that could leave the assets folder (absolute, empty, with a
// backslash or a ".." step) is refused: absent, with one warning per path.
class Resources {
public:
    static void setRoot(std::filesystem::path dir);
    // The assets folder in use; defaultRoot() until setRoot is called.
    static const std::filesystem::path& root();
    // $SNOUTVILLE_ASSETS when set, taken as given; else the first of candidateRoots() that holds
    // the assets; else the source tree's folder.
    static std::filesystem::path defaultRoot();

    // Where to look, nearest first: an `assets` folder beside the executable or one level up
    // (build trees), the install prefix's share/snoutville-stars (the executable in
    // <prefix>/bin), then the source tree's assets folder.
    static std::vector<std::filesystem::path> candidateRoots(const std::filesystem::path& exeDir);
    // True when the folder looks like the game's assets (settings.json and Scenes/).
    static bool holdsAssets(const std::filesystem::path& dir);
    // The first candidate that holds the assets; absent with `error` naming every folder tried.
    static std::optional<std::filesystem::path> findRoot(const std::vector<std::filesystem::path>& candidates,
                                                         std::string* error = nullptr);
    // The folders the running executable would try.
    static std::vector<std::filesystem::path> searchedRoots();
    // The folder asked for by $SNOUTVILLE_ASSETS, if any.
    static std::optional<std::filesystem::path> environmentRoot();

    // True when the path stays inside the assets folder (no logging).
    static bool isSafePath(std::string_view path);

    // The first existing file among path + each extension in order, then the path as given.
    static std::optional<std::filesystem::path> resolve(std::string_view path,
                                                        std::initializer_list<const char*> exts);
    static std::optional<std::filesystem::path> spritePath(std::string_view path);  // .png, .svg
    static std::optional<std::filesystem::path> clipPath(std::string_view path);    // .ogg, .wav
    static std::optional<std::string> loadText(std::string_view path);              // .csv, .txt, .json

    // A ".json" layout file, parsed once and cached by path. Null when missing or malformed;
    // a malformed file is logged as an error. `error` receives "<file>: <what went wrong>".
    static std::shared_ptr<const Template> loadTemplate(std::string_view path, std::string* error = nullptr);
    static void clearTemplateCache();
};

}  // namespace engine
