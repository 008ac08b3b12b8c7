#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Where the window was and how big, kept between runs in the data folder.
struct WindowGeometry {
    int x = 0, y = 0;
    int width = 0, height = 0;

    bool operator==(const WindowGeometry&) const = default;

    // Absent (and logged) when the file is missing, malformed or holds a silly size.
    static std::optional<WindowGeometry> load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;
    // Whether the window's top strip (where its title bar is) lies well inside one display, so a
    // value from a monitor that is gone no longer counts.
    bool onScreen(const std::vector<SDL_Rect>& displays) const;
    // This window shrunk, keeping its shape, so that it and a title bar fit the area, and moved
    // inside it; unchanged when it already fits. A tall default on a short laptop screen would
    // otherwise run off the bottom.
    WindowGeometry fittedTo(const SDL_Rect& area) const;
    // The bounds of every display SDL knows.
    static std::vector<SDL_Rect> displays();
    // The part of the window's display that panels and docks leave free.
    static std::optional<SDL_Rect> usableArea(SDL_Window* window);
};

}  // namespace engine
