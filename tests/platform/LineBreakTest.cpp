/*
 * Checks where the rasteriser breaks lines in Japanese, Chinese, Korean, French and English text.
 * The width of a prefix, measured in the same style, becomes the wrap limit, so no case depends on
 * a fixed number of pixels. The lines are then compared with the expected split, where one is
 * given, and held to rules that apply to each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/ui/TextRasterizer.hpp"

using namespace engine;

namespace {
class LineBreakTest : public RenderFixture {};

// Marks are strings and not chars, because most of them take several bytes in UTF-8.
bool startsWithAny(const std::string& line, std::initializer_list<std::string_view> marks) {
    for (std::string_view m : marks)
        if (line.starts_with(m)) return true;
    return false;
}
bool endsWithAny(const std::string& line, std::initializer_list<std::string_view> marks) {
    for (std::string_view m : marks)
        if (line.ends_with(m)) return true;
    return false;
}
}  // namespace

// Each text wraps at the width of `fits`, a start of it; closing punctuation, small kana and the
// long vowel mark stay with the character before, an opening bracket with the one after, and a
// paragraph that would end in one stray character breaks earlier. Latin text breaks as before.
TEST_F(LineBreakTest, LinesNeverStartWithClosingMarksNorEndInAStrayCharacter) {
    // Example: "ワンちゃんだよ" at the width of "ワンち" has room for three characters, but a break there
    // would start the next line with ゃ. So ち moves down with it, giving ワン, ちゃん, だよ.
    struct Case {
        const char* name;
        const char* text;
        const char* fits;
        std::vector<std::string> lines;  // empty: the rules only, the split being the font's
    } cases[] = {
        {"ja: the exclamation mark stays, and the stray breaks earlier",
         "カゴをタップして開けよう！",
         "カゴをタップして開けよう",
         {}},
        {"ja: the same for the merge hint", "同じワンちゃんに重ねよう！", "同じワンちゃんに重ねよう", {}},
        {"ja: a small kana stays with its kana", "ワンちゃんだよ", "ワンち", {"ワン", "ちゃん", "だよ"}},
        {"ja: the long vowel mark stays with its kana", "あケーキだ", "あケ", {"あ", "ケー", "キだ"}},
        {"ja: an opening bracket goes to the next line",
         "これは「本」です",
         "これは「",
         {"これは", "「本」", "です"}},
        {"zh-hans", "把狗狗拖到相同的狗狗上！", "把狗狗拖到相同的狗狗上", {}},
        {"zh-hant: a comma stays on its line", "點擊籃子，打開它", "點擊籃子", {"點擊籃", "子，打", "開它"}},
        {"ko breaks between words, and the mark stays",
         "바구니를 탭해서 열어 보세요!",
         "바구니를 탭해서 열어 보세요",
         {"바구니를 탭해서 열어", "보세요!"}},
        {"fr: the spaced exclamation mark stays",
         "Touche le panier pour l’ouvrir !",
         "Touche le panier pour l’ouvrir",
         {"Touche le panier pour", "l’ouvrir !"}},
        {"en breaks as before",
         "Tap the basket to open it!",
         "Tap the basket to",
         {"Tap the basket to", "open it!"}},
    };
    TextStyle style;
    style.pixelSize = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wrapping is off for the measurement, so the limit of the previous case can't fold this
        // prefix.
        style.wrapWidth = -1;
        style.wrapWidth = static_cast<int>(TextRasterizer::measure(c.fits, style).x);
        std::vector<std::string> lines = TextRasterizer::lines(c.text, style);
        ASSERT_GE(lines.size(), 2u);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            EXPECT_FALSE(
                startsWithAny(line, {"！", "？", "、", "。", "，", "）", "」", "』", "ー", "ぁ", "ぃ", "ぅ",
                                     "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "!",  "?",  ".",  ","}));
            EXPECT_FALSE(endsWithAny(line, {"「", "『", "（", "("}));
            EXPECT_LE(TextRasterizer::measure(line, style).x, static_cast<float>(style.wrapWidth));
        }
        // Counted in code points, as one kana is three bytes. Marks and spaces don't count: "よう！"
        // leaves two characters and passes, "う！" leaves one and fails.
        std::u32string last = TextRasterizer::decode(lines.back());
        std::erase_if(last, [](char32_t ch) { return ch == U' ' || ch == U'!' || ch == U'！'; });
        EXPECT_GE(last.size(), 2u) << "a stray on the last line";
    }
}
