/*
 * Turns a string of digits into a row of child images. render checks the whole string before
 * touching the children, then builds one node per digit and asks spritePath for its picture.
 */
#include "ui/BitmapFontImage.hpp"

#include <array>
#include <vector>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/SpriteFinder.hpp"

namespace Tumblepaw::UIModule {

namespace {
// The digit sprites are named after their drawn width, though every digit gets the same rect.
constexpr std::array<const char*, 10> DIGIT_SPRITES = {"0_w30px", "1_w23px", "2_w33px", "3_w30px", "4_w33px",
                                                       "5_w30px", "6_w33px", "7_w33px", "8_w33px", "9_w30px"};
}  // namespace

// The range check comes before the cast, because a negative digit would become a huge index.
std::string BitmapFontImage::spritePath(int digit) {
    if (digit < 0 || digit > 9) return {};
    return std::string("Sprites/Numbers/") + DIGIT_SPRITES[static_cast<size_t>(digit)];
}

// An empty string passes the check and clears the number, returning true.
bool BitmapFontImage::render(std::string_view n) {
    std::vector<int> digits;
    digits.reserve(n.size());
    for (char c : n) {
        if (c < '0' || c > '9') {
            engine::log::warning("BitmapFontImage: not a number: {}", n);
            return false;
        }
        digits.push_back(c - '0');
    }
    // Reached just when every character is a digit, so a refused string leaves the old number
    // standing.
    for (auto& child : node()->children()) child->destroy();
    for (size_t i = 0; i < digits.size(); ++i) {
        engine::SceneNode* digit = node()->createChild("NUMBER");
        engine::RectTransform& rt = digit->rectTransform();
        rt.sizeDelta = size;
        // With the default margin "105" puts its digits at x 0, 28 and 56; the 30-wide rects
        // overlap by 2.
        rt.anchoredPosition = margin * static_cast<float>(i);
        digit->localPosition = {rt.anchoredPosition.x, rt.anchoredPosition.y, 0};
        auto* img = digit->addComponent<engine::Image>();
        img->preserveAspect = true;
        img->raycastTarget = false;
        std::string path = spritePath(digits[i]);
        // A missing sprite is logged but keeps its node, so the later digits hold their places and
        // render still returns true.
        if (auto sprite = SpriteFinder::getSprite(path))
            img->sprite = sprite->path;
        else
            engine::log::warning("BitmapFontImage: no sprite {}", path);
    }
    return true;
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BitmapFontImage>("BitmapFontImage")
                            .field("size", &BitmapFontImage::size)
                            .field("margin", &BitmapFontImage::margin)
                            .done();
}

}  // namespace Tumblepaw::UIModule
