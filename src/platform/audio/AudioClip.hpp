#pragma once
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A decoded sound, loaded from a resource path ("Audio/SE/Toy01": .ogg, else .wav). Its name
// is the last step of the path. Shared by every source that plays it; freed with the last one.
class AudioClip {
public:
    // Null when the resource does not exist or can't be decoded (the latter is logged).
    static std::shared_ptr<AudioClip> load(std::string_view resourcePath);

    AudioClip(std::string name, Mix_Chunk* chunk, float length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    // The samples in the mixer's format; null when no mixer runs.
    Mix_Chunk* chunk() const { return chunk_; }
    // The mixer generation the samples belong to (see AudioDevice::generation).
    unsigned generation() const { return generation_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float length_;
    unsigned generation_;
};

}  // namespace engine
