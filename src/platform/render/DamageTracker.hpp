#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class DrawList;

// Where two frames differ. The draws of both frames are matched up in order (the longest run of
// identical draws that keeps its order); every draw left over, whether it moved, changed its
// colour, texture or text, appeared, disappeared or changed places with another, damages the
// pixels it covered and the ones it covers now. Outside that, both frames paint the same draws
// in the same order, so their pixels are the same.
class DamageTracker {
public:
    void compare(const DrawList& before, const DrawList& after);
    void damageAll(int width, int height);
    void clear() { rects_.clear(); }
    // A few rects (top-left pixels) covering the damage; empty when the frames are alike.
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }

    static constexpr size_t kMaxRects = 32;

private:
    void add(const SDL_Rect& r);
    static constexpr int64_t kMinCover = 1024;  // pixels: smaller covers hide too little to look at
    static constexpr size_t kMaxCovers = 128;
    static void gatherCovers(const DrawList& list, std::vector<std::pair<uint32_t, SDL_Rect>>& out);
    static bool hidden(const std::vector<std::pair<uint32_t, SDL_Rect>>& covers, size_t index,
                       const SDL_Rect& r, int depth = 0);
    void merge(int width, int height);
    void toGrid(int width, int height);

    std::vector<SDL_Rect> raw_, rects_;
    std::vector<std::pair<uint64_t, uint32_t>> sorted_;
    std::vector<uint32_t> taken_;
    std::vector<int> match_, tails_, prev_;
    std::vector<uint8_t> kept_, inRun_, tiles_;
    std::vector<std::pair<uint32_t, SDL_Rect>> coversAfter_, coversBefore_;
};

}  // namespace engine
