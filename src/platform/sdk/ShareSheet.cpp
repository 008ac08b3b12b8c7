#include "platform/sdk/ShareSheet.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/time/Clock.hpp"

namespace engine {

namespace {

std::string jsonText(const nlohmann::json& j) {
    // Game text may hold broken UTF-8; replace it rather than lose the share.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendLine(const std::string& dir, const std::string& line) {
    std::string path = dir + "/" + std::string(ShareSheet::FILE_NAME);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        log::error("can't record the share in {}: {}", path, std::strerror(errno));
        return;
    }
    ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size()))
        log::error("can't record the share in {}: {}", path, std::strerror(errno));
    ::close(fd);
}

// The text goes to the clipboard too, so a desktop player can paste it where they like.
// Without a video driver there is no clipboard: said once, not on every share.
bool copyToClipboard(const std::string& text) {
    static bool told = false;
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    if (!told) log::info("share: no clipboard here ({})", SDL_GetError());
    told = true;
    return false;
}

}  // namespace

bool ShareSheet::open(std::string_view text, std::string_view link, std::string_view imagePath) {
    Share share{std::string(text), std::string(link), std::string(imagePath)};
    const bool copied = copyToClipboard(share.text);
    log::info("SHARE: {} link={} image={} clipboard={}", jsonText(share.text), jsonText(share.link),
              jsonText(share.imagePath), copied ? "yes" : "no");
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.push_back(share);

    Engine* engine = Engine::current();
    const std::string dir = engine ? engine->options().dataDir : std::string();
    if (dir.empty()) return copied;
    nlohmann::json line = {{"time", toIsoLocal(Clock::now())},
                           {"text", share.text},
                           {"link", share.link},
                           {"image", share.imagePath}};
    appendLine(dir, jsonText(line) + "\n");
    return copied;
}

}  // namespace engine
