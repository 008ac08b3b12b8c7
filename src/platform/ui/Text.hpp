#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Rect.hpp"
#include "platform/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiFrame;

// A UTF-8 label in its rect, wrapped at the rect's width. It is rasterised only when what it
// shows changes (string, pixel size, rect, alignment, outline, or the colour of an outlined
// text); alpha and the colour of a plain text are applied when drawn.
//
// Every text fits its room: its rect, and inside the control or panel that holds it (see
// UiFrame::room). Laid out glyph by glyph, it shrinks to the largest size that fits, down to a
// floor, and past the floor it is cut and ends in "…". A word is never split across lines to
// fit. Rects that should make room for a larger text size grow (GrowWithText), so that text
// shrinks only once its row or button can grow no more.
class Text : public Graphic {
public:
    std::string text;
    // A key of the text table: the layout's text is replaced by the table's as the layout loads
    // and whenever the language changes (see applyKey), unless code has set another text since.
    std::string key;
    int fontSize = 28;  // reference units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    // The floor of the shrinking, in reference units: `minSize` with bestFit, else 60 % of
    // fontSize (and never below minSize).
    bool bestFit = false;
    int minSize = 10;
    // The white-on-colour look: a brown edge around the glyphs.
    bool outline = false;
    Color outlineColor = Color::fromHex("#8A5A2B");
    float outlineWidth = 3;  // reference units
    // Texts of one group (a column of labels, a row of buttons, the rows of a list) share one
    // size: the smallest any shown member needs. Empty: the text sizes on its own.
    std::string group;
    // The other texts this one label shows in turn (the pages of a carousel): it takes the one
    // size that the one needing the smallest takes, so the size holds from page to page.
    std::vector<std::string> alsoShows;

    // How the text is laid out in a frame: the pixel size it shrank to, what it shows (the text,
    // or a cut one ending in "…") and whether the whole text failed to fit.
    struct Fit {
        int pixelSize = 0;

        std::string shown;
        // The whole text failed to fit its room: it was cut, or it starts outside it.
        bool overflow = false;
        int wrapWidth = -1;  // pixels; negative: one line per paragraph
    };

    ~Text() override;
    // Every rasterisation of every text since start (the bench checks unchanged labels add none).
    static uint64_t rasterizations();
    // Turns a text key into its text; none for an unknown key. Set by the game.
    static void setLookup(std::function<std::optional<std::string>(std::string_view)> lookup);
    // The player's text size, multiplied into every text's font size.
    static void setUserScale(float s) { userScale_ = s > 0 ? s : 1; }
    static float userScale() { return userScale_; }
    // What font sizes and growing rects are multiplied by: the player's text size, and in a
    // landscape window at least what keeps letters as big as on a 540 x 960 phone (the layout is
    // scaled to the height there, smaller than on the phone), up to the largest text size.
    static float sizeScale();

    // Looks `key` up again; a text set by code since the last lookup is left alone.
    void applyKey();
    void draw(DrawContext& ctx, const UiFrame& frame) override;
    // Laid out in the node's current frame; none when it has none.
    std::optional<Fit> fit() const;
    Fit fit(const UiFrame& frame) const;
    // Where the drawn glyphs land, in screen pixels (origin bottom-left): the inked pixels of the
    // text as laid out now; none when nothing would be drawn.
    std::optional<Rect> drawnBounds() const;
    // The shown members of a group, this text's included when it is shown.
    static std::vector<const Text*> groupMembers(const std::string& group);
    // The tree dump's "text" and "overflow" (and "shown" when it was cut).
    void inspect(nlohmann::json& out) const override;

private:
    static inline float userScale_ = 1;
    void releaseTexture();
    // The fit of this text on its own, before its group has its say.
    Fit fitAlone(const UiFrame& frame) const;
    Fit fitText(const UiFrame& frame, const std::string& shown) const;
    Fit fitAt(const UiFrame& frame, int pixelSize) const;
    // Joins or leaves the group, adds the group's size to the raster key, and gives the fit
    // when it had to lay the text out for that.
    std::optional<Fit> groupFit(const UiFrame& frame, std::string& key);
    void joinGroup();
    void leaveGroup();
    std::string joined_;  // the group this text is listed in
    int need_ = 0;        // the pixel size it took alone when last drawn
    std::string needKey_;
    friend struct TextFields;
    std::string keyedText_;  // the text the layout or the last lookup gave
    std::string rasterKey_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t textureGeneration_ = 0;
};

}  // namespace engine
