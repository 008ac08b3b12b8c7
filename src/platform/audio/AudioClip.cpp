/*
 * Turns a resource path into a clip that owns its decoded mixer samples. With a mixer running the
 * file is decoded at once; while the device is still opening, only the file's path is kept, and
 * the first read of length or samples after that decodes it. Frame thread code has to finish the
 * open for this to happen.
 */
#include "platform/audio/AudioClip.hpp"

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float length)
    : name_(std::move(name)), chunk_(chunk), length_(length), generation_(AudioDevice::generation()) {}

// Generation 0 matches no mixer, since the device counts from 1.
AudioClip::AudioClip(std::string name, std::string file)
    : name_(std::move(name)), file_(std::move(file)), chunk_(nullptr), length_(0), generation_(0) {}

namespace {
// Bytes divided by the output's byte rate: at 44100 Hz, 2 channels and 2 bytes, 88200 bytes last
// 0.5 s. A closed mixer has rate 0, which gives 0.
float lengthOf(const Mix_Chunk* chunk) {
    double bytesPerSecond = static_cast<double>(AudioDevice::frequency()) * AudioDevice::outputChannels() *
                            AudioDevice::bytesPerSample();
    return bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
}
}  // namespace

void AudioClip::decodeIfDue() const {
    if (file_.empty() || !AudioDevice::isOpen()) return;
    // Emptying file_ before decoding makes this a single attempt, so a broken file is logged once
    // and not on every read.
    std::string file = std::move(file_);
    file_.clear();
    chunk_ = Mix_LoadWAV(file.c_str());
    if (!chunk_) {
        log::error("audio: can't decode {}: {}", file, Mix_GetError());
        return;
    }
    length_ = lengthOf(chunk_);
    generation_ = AudioDevice::generation();
}

AudioClip::~AudioClip() {
    // The mixer never frees chunks itself, even when closed; freeing one halts what plays it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view resourcePath) {
    auto file = Resources::clipPath(resourcePath);
    if (!file) return nullptr;
    std::string name(resourcePath.substr(resourcePath.rfind('/') + 1));
    if (!AudioDevice::open()) {
        // Asked after open(), which may itself have just completed the background open.
        if (AudioDevice::opening()) return std::make_shared<AudioClip>(std::move(name), file->string());
        return std::make_shared<AudioClip>(std::move(name), nullptr, 0.0f);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) {
        log::error("audio: can't decode {}: {}", file->string(), Mix_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), chunk, lengthOf(chunk));
}

}  // namespace engine
