/*
 * Opens fonts on first request and caches them by face, pixel size and outline, starting SDL_ttf
 * when needed. The library owns the returned pointers, so they are valid only until clear() or
 * setPaths().
 */
#include "platform/ui/FontLibrary.hpp"

#include "platform/log/Log.hpp"

namespace engine {

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::~FontLibrary() {
    clear();
}

void FontLibrary::clear() {
    // Fonts are closed only while SDL_ttf is running; after it has shut down, just the map is
    // emptied.
    if (TTF_WasInit())
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
    fonts_.clear();
}

void FontLibrary::setPaths(std::string latin, std::string cjk) {
    clear();
    paths_[0] = std::move(latin);
    paths_[1] = std::move(cjk);
    failed_[0] = failed_[1] = false;
}

TTF_Font* FontLibrary::font(Face face, int px, int outline) {
    if (px < 1) px = 1;
    auto key = std::make_tuple(static_cast<int>(face), px, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A failed face isn't tried again until setPaths() resets the flags. Only CJK falls back, so
    // the recursion ends at Latin.
    if (failed_[face]) return face == Cjk && !failed_[Latin] ? font(Latin, px, outline) : nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error("can't start the font engine: {}", TTF_GetError());
        failed_[0] = failed_[1] = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(paths_[face].c_str(), px, 0);
    if (!f) {
        log::error("can't open font {}: {}", paths_[face], TTF_GetError());
        failed_[face] = true;
        return face == Cjk && !failed_[Latin] ? font(Latin, px, outline) : nullptr;
    }
    // The outline is a property of the open font, hence its place in the key.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

FontLibrary::Face FontLibrary::faceFor(char32_t cp, int px) {
    if (cp < 0x80) return Latin;
    TTF_Font* latin = font(Latin, px);
    if (latin && TTF_GlyphIsProvided32(latin, cp)) return Latin;
    TTF_Font* cjk = font(Cjk, px);
    if (cjk && TTF_GlyphIsProvided32(cjk, cp)) return Cjk;
    return Latin;
}

}  // namespace engine
