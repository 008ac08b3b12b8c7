#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tumblepaw {

// A sprite resource that exists: its resource path (what renderers and images take) and file.
struct SpriteAsset {
    std::string path;
    std::filesystem::path file;
};

// Sprites by resource path, looked up once and kept for the whole run; a missing one is
// remembered as absent and not looked up again.
class SpriteFinder {
public:
    struct Sprite {
        std::string path;
        std::shared_ptr<const SpriteAsset> sprite;  // null when there is no such sprite
    };

    static std::shared_ptr<const SpriteAsset> getSprite(const std::string& path);
    static const std::vector<Sprite>& spriteList() { return list(); }
    static void clearCache() { list().clear(); }

private:
    static std::vector<Sprite>& list();
};

}  // namespace Tumblepaw
