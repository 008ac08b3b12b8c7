/*
 * Keeps the window's place and size in a small JSON file and checks such values against the
 * displays at hand. load() accepts only whole numbers in range, and save() writes the same four
 * keys. onScreen() tells whether a stored place can still be reached, while fittedTo() returns a
 * shrunk and shifted copy. displays() and usableArea() ask SDL for rectangles in the form these
 * two take.
 */
#include "platform/engine/WindowGeometry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "platform/log/Log.hpp"
#include "platform/store/AtomicFile.hpp"

namespace engine {

namespace {
constexpr int kMinSide = 64, kMaxSide = 16384;
// How much of the title strip must be visible to grab the window again.
constexpr int kVisibleWidth = 100, kStripHeight = 40;
// Room kept for the frame a window manager adds: the area is the client's, the frame is not.
constexpr int kFrameTop = 40, kFrameSide = 8;
}  // namespace

std::optional<WindowGeometry> WindowGeometry::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, broken text gives a discarded value, which is no object, so the first
    // read() below fails.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    WindowGeometry g;
    auto read = [&](const char* key, int& out) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
        // Read wide and range-checked before the cast: 4294967396 would otherwise shrink to 100.
        // Negative positions pass, as a display can lie left of or above the main one.
        auto v = j[key].get<long long>();
        if (v < -kMaxSide || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    if (!read("x", g.x) || !read("y", g.y) || !read("width", g.width) || !read("height", g.height) ||
        g.width < kMinSide || g.height < kMinSide) {
        log::warning("ignoring the saved window geometry in {}: not a usable value", file.string());
        return std::nullopt;
    }
    return g;
}

bool WindowGeometry::save(const std::filesystem::path& file) const {
    nlohmann::json j = {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    std::string error;
    if (!AtomicFile::write(file, j.dump() + "\n", &error)) {
        log::warning("can't save the window geometry to {}: {}", file.string(), error);
        return false;
    }
    return true;
}

bool WindowGeometry::onScreen(const std::vector<SDL_Rect>& screens) const {
    if (width < kMinSide || height < kMinSide) return false;
    return std::any_of(screens.begin(), screens.end(), [&](const SDL_Rect& d) {
        // With a display from 0 to 1920 and a width of 800, x = 1820 leaves 100 columns and
        // passes, 1821 fails.
        int left = std::max(x, d.x), right = std::min(x + width, d.x + d.w);
        return right - left >= std::min(kVisibleWidth, width) && y >= d.y && y + kStripHeight <= d.y + d.h;
    });
}

WindowGeometry WindowGeometry::fittedTo(const SDL_Rect& area) const {
    const int roomW = area.w - 2 * kFrameSide, roomH = area.h - kFrameTop - kFrameSide;
    if (roomW < kMinSide || roomH < kMinSide || width <= 0 || height <= 0) return *this;
    WindowGeometry g = *this;
    if (g.width > roomW || g.height > roomH) {
        // An area of 1280x800 leaves room for 1264x752; a 1000x1504 window gets scale 0.5 and
        // becomes 500x752.
        const double scale = std::min(double(roomW) / width, double(roomH) / height);
        g.width = std::max(kMinSide, int(width * scale));
        g.height = std::max(kMinSide, int(height * scale));
    }
    // The size is at most the room by now, so the lower bound can't pass the upper one, which
    // std::clamp requires.
    g.x = std::clamp(g.x, area.x + kFrameSide, area.x + area.w - kFrameSide - g.width);
    g.y = std::clamp(g.y, area.y + kFrameTop, area.y + area.h - kFrameSide - g.height);
    return g;
}

std::optional<SDL_Rect> WindowGeometry::usableArea(SDL_Window* window) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &r) != 0) return std::nullopt;
    return r;
}

std::vector<SDL_Rect> WindowGeometry::displays() {
    std::vector<SDL_Rect> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back(r);
    }
    return out;
}

}  // namespace engine
