#include "presentation/SpriteFinder.hpp"

#include "platform/resources/Resources.hpp"

namespace Tumblepaw {

std::vector<SpriteFinder::Sprite>& SpriteFinder::list() {
    static std::vector<Sprite> sprites;
    return sprites;
}

std::shared_ptr<const SpriteAsset> SpriteFinder::getSprite(const std::string& path) {
    // A plain list: a run asks for a few dozen paths at most.
    for (const Sprite& s : list())
        if (s.path == path) return s.sprite;
    std::shared_ptr<const SpriteAsset> found;
    if (auto file = engine::Resources::spritePath(path))
        found = std::make_shared<const SpriteAsset>(SpriteAsset{path, *file});
    list().push_back({path, found});
    return found;
}

}  // namespace Tumblepaw
