#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace engine {

// The two faces every text uses: a rounded Latin face and a CJK face that also covers Hangul,
// which takes every character the Latin face lacks. Opened per pixel size and outline width.
class FontLibrary {
public:
    enum Face { Latin = 0, Cjk = 1 };
    static FontLibrary& instance();
    ~FontLibrary();

    static constexpr const char* kLatinPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* kCjkPath = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    void setPaths(std::string latin, std::string cjk);

    // Null when the face can't open (logged once); the other face then stands in.
    TTF_Font* font(Face face, int pixelSize, int outline = 0);
    // The face that draws a character: Latin when it has the glyph, else CJK when that has it.
    Face faceFor(char32_t cp, int pixelSize);
    void clear();

private:
    std::string paths_[2] = {kLatinPath, kCjkPath};
    bool failed_[2] = {false, false};
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
};

}  // namespace engine
