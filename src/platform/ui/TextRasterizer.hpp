#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.hpp"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 24;
    float lineSpacing = 1;
    HorizontalAlign align = HorizontalAlign::Center;
    int wrapWidth = -1;  // pixels; negative: no wrapping
    // With an outline the colours are baked in; without one the text is white, to be tinted.
    int outline = 0;
    Color fill = Color::white();
    Color outlineColor = Color::black();
};

// Lays UTF-8 text out in lines (breaking at spaces, and between Chinese and Japanese
// characters, which have none, but never before closing punctuation or small kana nor after an opening
// bracket; a paragraph that would end in one stray character breaks earlier) and draws it with the Latin
// face, falling back per character to the CJK face.
class TextRasterizer {
public:
    // The size the text takes, in pixels; `cutWord` tells whether a word had to be split
    // because it is wider than the wrap width.
    static Vec2 measure(std::string_view text, const TextStyle& style, bool* cutWord = nullptr);
    // A new ARGB surface (caller frees); null for empty text or when no font opens.
    static SDL_Surface* rasterize(std::string_view text, const TextStyle& style);
    // The lines the text is laid out in, as UTF-8 (empty when no font opens).
    static std::vector<std::string> lines(std::string_view text, const TextStyle& style);
    static uint64_t count() { return count_; }

    static std::u32string decode(std::string_view utf8);
    static std::string encode(std::u32string_view codePoints);

private:
    static inline uint64_t count_ = 0;
};

}  // namespace engine
