/*
 * Turns UTF-8 text into measured lines and into an SDL surface, for text that may mix a Latin and
 * a CJK face. Text is decoded to code points, split into paragraphs at newlines, broken into lines
 * at the style's wrap width, and each line is cut into runs of one face. Measuring, listing lines
 * and rasterising each build a fresh Layout and take the same path through it, so a size found by
 * measuring holds for the raster drawn with the same style. Widths and heights are in pixels, and
 * the outline adds its width on all four sides.
 */
#include "platform/ui/TextRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/ui/FontLibrary.hpp"

namespace engine {

namespace {

// A stretch of characters that share one face, so that it can be measured and rendered with a
// single font call.
struct Run {
    FontLibrary::Face face;
    std::string utf8;
    int width = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// Each branch puts the length mark in the first byte and six bits in each byte after it: U+2026
// becomes E2 80 A6.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

// Scripts written without spaces may break between any two characters. Korean has spaces and
// breaks at them, as a word cut in two reads badly there.
bool breaksAnywhere(char32_t c) {
    // The threshold also takes in everything above the East Asian blocks, emoji among them, so a
    // line may break beside those too.
    return c >= 0x2E80 && !isHangul(c);
}

// Closing punctuation, small kana and the prolonged sound mark never start a line: they belong
// to the character before them.
bool neverStartsLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"!),.:;?]}%\u00BB\u203A\u2019\u201D\u2026\u2025\u203C\u2047\u2048\u2049\u2010\u2013\u301C"
        U"\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301E\u301F\u30A0"
        U"\u30FB\u30FC\u30FD\u30FE\u309D\u309E\u3005\u303B"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF05\uFF5E\uFE50\uFE52"
        U"\uFF61\uFF63\uFF64\uFF65\uFF70\uFF9E\uFF9F";
    if (c >= 0x31F0 && c <= 0x31FF) return true;  // small katakana for Ainu
    if (c >= 0xFF67 && c <= 0xFF6F) return true;  // half-width small kana
    return kClosing.find(c) != std::u32string_view::npos;
}

// Opening brackets and quotes never end a line: they belong to the character after them.
bool neverEndsLine(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"([{\u00AB\u2039\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D"
        U"\uFF08\uFF3B\uFF5B\uFF62";
    return kOpening.find(c) != std::u32string_view::npos;
}

// The two bans come first and win even over a space: in "wow !" the mark stays with its word. With
// "あ。い" there is no break before the full stop, but one is allowed after it.
bool canBreakBetween(char32_t before, char32_t after) {
    if (neverStartsLine(after) || neverEndsLine(before)) return false;
    return before == U' ' || breaksAnywhere(before) || breaksAnywhere(after);
}

// Lays out text for one style. It keeps a reference to the style, which must outlive it, and
// cutWord() means something only after lines() has run.
class Layout {
public:
    explicit Layout(const TextStyle& s) : style_(s), lib_(FontLibrary::instance()) {
        // One usable face is enough. Taking the largest ascent, line skip and height of both gives
        // every line the same height, whichever faces its characters need.
        TTF_Font* fonts[2] = {lib_.font(FontLibrary::Latin, s.pixelSize),
                              lib_.font(FontLibrary::Cjk, s.pixelSize)};
        for (TTF_Font* f : fonts) {
            if (!f) continue;
            ok_ = true;
            ascent_ = std::max(ascent_, TTF_FontAscent(f));
            skip_ = std::max(skip_, TTF_FontLineSkip(f));
            height_ = std::max(height_, TTF_FontHeight(f));
        }
    }
    bool ok() const { return ok_; }
    bool cutWord() const { return cutWord_; }
    int ascent() const { return ascent_; }
    int lineHeight() const { return static_cast<int>(std::lround(skip_ * style_.lineSpacing)); }
    int glyphHeight() const { return height_; }

    int width(FontLibrary::Face face, const std::string& s) {
        if (s.empty()) return 0;
        TTF_Font* f = lib_.font(face, style_.pixelSize);
        int w = 0, h = 0;
        if (f) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
    // Width of characters [a, b) of `cps`, run by run.
    int width(const std::u32string& cps, size_t a, size_t b) {
        // Measures in the same runs as makeLine, so breaking and drawing agree on widths. Trailing
        // spaces do count here, whereas makeLine drops them.
        int w = 0;
        std::string run;
        FontLibrary::Face cur = FontLibrary::Latin;
        for (size_t i = a; i < b; ++i) {
            FontLibrary::Face f = lib_.faceFor(cps[i], style_.pixelSize);
            // The pending run is measured when the face changes; the empty check keeps the initial
            // Latin value from mattering when the text starts in another face.
            if (f != cur && !run.empty()) {
                w += width(cur, run);
                run.clear();
            }
            cur = f;
            appendUtf8(run, cps[i]);
        }
        return w + width(cur, run);
    }

    Line makeLine(const std::u32string& cps, size_t a, size_t b) {
        Line line;
        while (b > a && cps[b - 1] == U' ') --b;  // trailing spaces take no room
        for (size_t i = a; i < b; ++i) {
            FontLibrary::Face f = lib_.faceFor(cps[i], style_.pixelSize);
            if (line.runs.empty() || line.runs.back().face != f) line.runs.push_back({f, {}, 0});
            appendUtf8(line.runs.back().utf8, cps[i]);
        }
        for (auto& r : line.runs) {
            r.width = width(r.face, r.utf8);
            line.width += r.width;
        }
        return line;
    }

    std::vector<Line> lines(std::string_view text) {
        std::u32string cps = TextRasterizer::decode(text);
        std::vector<Line> out;
        size_t start = 0;
        // Runs one step past the end so that the last paragraph is wrapped without a closing
        // newline. A text ending in a newline therefore gets an empty last line: "a\n" gives two
        // lines.
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i == cps.size() || cps[i] == U'\n') {
                wrap(cps, start, i, out);
                start = i + 1;
            }
        }
        return out;
    }

private:
    struct Breaks {
        std::vector<std::pair<size_t, size_t>> lines;  // [start, end) of each line
        bool cut = false;
    };

    // Greedy breaking of one paragraph [a, b) at `maxWidth`.
    Breaks breakAt(const std::u32string& cps, size_t a, size_t b, int maxWidth) {
        Breaks out;
        size_t lineStart = a;
        while (lineStart < b) {
            // lastBreak equal to lineStart means that no break has been found on this line yet.
            size_t lastBreak = lineStart, i = lineStart;
            size_t end = b;
            for (; i < b; ++i) {
                size_t next = i + 1;
                // A space may overrun the width because makeLine strips it at a line's end. The
                // width is measured afresh from the line's start for each character, so the cost
                // grows with the square of the line's length.
                if (width(cps, lineStart, next) > maxWidth && cps[i] != U' ') {
                    // With "aa bb" and room for three characters, the break after the space is
                    // noted as 3, the first b overflows, and the line becomes [0, 3); the next one
                    // starts at that b.
                    if (lastBreak > lineStart) {
                        end = lastBreak;
                    } else {
                        // Even a first character wider than the line is taken, so each pass moves
                        // forward and the loop ends.
                        end = std::max(i, lineStart + 1);  // a word longer than the line: cut it
                        out.cut = true;
                    }
                    break;
                }
                if (next < b && canBreakBetween(cps[i], cps[next])) lastBreak = next;
            }
            if (i == b) end = b;
            out.lines.emplace_back(lineStart, end);
            // Spaces at a wrap are skipped, so they neither indent the next line nor make a line
            // of their own. Spaces that open the paragraph stay.
            lineStart = end;
            while (lineStart < b && cps[lineStart] == U' ') ++lineStart;
        }
        return out;
    }

    // A last line holding one character (and the punctuation that clings to it) reads as a
    // stray; such a paragraph breaks earlier instead.
    static bool endsWithStray(const std::u32string& cps, const Breaks& br) {
        // A paragraph on a single line is never a stray, however short it is.
        if (br.lines.size() < 2) return false;
        int letters = 0;
        for (size_t i = br.lines.back().first; i < br.lines.back().second; ++i)
            if (cps[i] != U' ' && !neverStartsLine(cps[i])) ++letters;
        return letters <= 1;
    }

    // Breaks one paragraph [a, b) into lines no wider than the wrap width.
    void wrap(const std::u32string& cps, size_t a, size_t b, std::vector<Line>& out) {
        // A negative width turns wrapping off: the paragraph stays one line, whatever its length.
        if (style_.wrapWidth < 0) {
            out.push_back(makeLine(cps, a, b));
            return;
        }
        Breaks br = breakAt(cps, a, b, style_.wrapWidth);
        if (!br.cut && endsWithStray(cps, br)) {
            // The narrowest width that keeps the line count evens the lines out.
            int lo = 1, hi = style_.wrapWidth;
            // Halving search in which hi starts at the full width, already known to work. Five
            // ideographs of 10 pixels at width 40 break as 4 + 1; width 20 needs three lines and
            // 30 keeps two, so the search ends at 30 and gives 3 + 2.
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                Breaks t = breakAt(cps, a, b, mid);
                // A width that cuts a word is refused, so evening out the lines never splits one
                // that was whole.
                if (!t.cut && t.lines.size() <= br.lines.size())
                    hi = mid;
                else
                    lo = mid + 1;
            }
            if (hi < style_.wrapWidth) br = breakAt(cps, a, b, hi);
        }
        // Stays set once any paragraph had a word cut; Text::fitText treats such a size as not
        // fitting and tries a smaller one.
        cutWord_ = cutWord_ || br.cut;
        for (auto [s, e] : br.lines) out.push_back(makeLine(cps, s, e));
        // An empty paragraph gets no line from breakAt, so one is added here to keep the height of
        // a blank line.
        if (a == b) out.push_back(Line{});
    }

    const TextStyle& style_;
    FontLibrary& lib_;
    bool ok_ = false;
    bool cutWord_ = false;
    int ascent_ = 0, skip_ = 0, height_ = 0;
};

// Clamps before scaling, so an out-of-range colour cannot wrap around; 0.5 becomes 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
}

// Straight-alpha "over" of an ARGB8888 glyph surface onto an ARGB8888 canvas.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    // Only the source is converted when its format differs; dst must already be ARGB8888. The
    // converted copy is freed at the end, while src stays the caller's.
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? src
                         : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    SDL_LockSurface(dst);
    for (int y = 0; y < s->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* sp = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        auto* dp = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < s->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 sv = sp[x];
            float sa = static_cast<float>(sv >> 24) / 255.0f;
            // Skipping clear pixels saves work and also keeps oa above zero for the division
            // below.
            if (sa <= 0) continue;
            Uint32 dv = dp[dx];
            float da = static_cast<float>(dv >> 24) / 255.0f;
            float oa = sa + da * (1 - sa);
            auto ch = [&](int shift) {
                float sc = static_cast<float>((sv >> shift) & 0xFF),
                      dc = static_cast<float>((dv >> shift) & 0xFF);
                // Each colour is weighted by its alpha and divided by the resulting alpha, which
                // keeps the canvas unpremultiplied. Half-opaque white on a clear pixel stays white
                // at alpha 0.5 instead of turning grey.
                return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) & 0xFF;
            };
            dp[dx] =
                (static_cast<Uint32>(std::lround(oa * 255)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}

}  // namespace

std::string TextRasterizer::encode(std::u32string_view cps) {
    std::string out;
    for (char32_t c : cps) appendUtf8(out, c);
    return out;
}

std::u32string TextRasterizer::decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence running past the end is treated like a bad lead byte, so the loop below never
        // reads beyond s.
        if (n == 0 || i + n > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only one byte is skipped, so valid characters after a broken lead survive: E3 41 42
        // gives U+FFFD, then A and B.
        if (bad) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(n);
    }
    return out;
}

Vec2 TextRasterizer::measure(std::string_view text, const TextStyle& style, bool* cutWord) {
    // Cleared before the early return, so the caller gets a defined value even when no font loads
    // or the text is empty.
    if (cutWord) *cutWord = false;
    Layout layout(style);
    if (!layout.ok() || text.empty()) return {0, 0};
    auto lines = layout.lines(text);
    if (cutWord) *cutWord = layout.cutWord();
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The last line takes the glyph height instead of a full line step: three lines at a step of
    // 30 with glyphs 28 high make 88, and an outline of 2 makes 92. rasterize must use the same
    // sum, or a text that measured as fitting could come out larger.
    int h = layout.lineHeight() * static_cast<int>(lines.size() - 1) + layout.glyphHeight();
    return {static_cast<float>(w + 2 * style.outline), static_cast<float>(h + 2 * style.outline)};
}

std::vector<std::string> TextRasterizer::lines(std::string_view text, const TextStyle& style) {
    std::vector<std::string> out;
    Layout layout(style);
    if (!layout.ok()) return out;
    for (auto& line : layout.lines(text)) {
        out.emplace_back();
        for (auto& run : line.runs) out.back() += run.utf8;
    }
    return out;
}

// The caller owns the returned surface and frees it; null means no font, an empty text or a failed
// allocation.
SDL_Surface* TextRasterizer::rasterize(std::string_view text, const TextStyle& style) {
    Layout layout(style);
    if (!layout.ok() || text.empty()) return nullptr;
    auto lines = layout.lines(text);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    int o = style.outline;
    int h = layout.lineHeight() * static_cast<int>(lines.size() - 1) + layout.glyphHeight();
    // Text of only spaces or newlines has no width, so the size is held to at least one pixel.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w + 2 * o), std::max(1, h + 2 * o), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    ++count_;
    FontLibrary& lib = FontLibrary::instance();
    // Without an outline the glyphs are white and Text::draw tints them, so a colour change needs
    // no new raster. With one, both colours are baked in and only alpha is left to the tint.
    SDL_Color fill = o > 0 ? SDL_Color{byte(style.fill.r), byte(style.fill.g), byte(style.fill.b), 255}
                           : SDL_Color{255, 255, 255, 255};
    SDL_Color edge{byte(style.outlineColor.r), byte(style.outlineColor.g), byte(style.outlineColor.b), 255};
    // Outlines first, under every line, so neighbouring glyphs' outlines never cover a fill.
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        // Both passes start from the same place and step by the same plain run widths, so each
        // fill lands inside its own outline.
        int y = o;
        for (auto& line : lines) {
            int x = o + (style.align == HorizontalAlign::Left     ? 0
                         : style.align == HorizontalAlign::Center ? (w - line.width) / 2
                                                                  : w - line.width);
            for (auto& run : line.runs) {
                TTF_Font* f = lib.font(run.face, style.pixelSize, pass == 0 ? o : 0);
                if (f) {
                    // Lowers a face with a smaller ascent so that all runs share a baseline: with
                    // a common ascent of 30, a face of 26 moves down 4. The plain font's ascent is
                    // used in both passes.
                    int dy = y + layout.ascent() - TTF_FontAscent(lib.font(run.face, style.pixelSize));
                    SDL_Surface* g = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), pass == 0 ? edge : fill);
                    if (g) {
                        // The outlined glyphs reach o pixels further on each side, so they are
                        // placed that much further left and up.
                        blendOver(out, g, pass == 0 ? x - o : x, pass == 0 ? dy - o : dy);
                        SDL_FreeSurface(g);
                    }
                }
                // Advances even when the run could not be rendered, so later runs keep their
                // measured places.
                x += run.width;
            }
            y += layout.lineHeight();
        }
    }
    return out;
}

}  // namespace engine
