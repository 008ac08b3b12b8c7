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
    // A clip loaded while the device was still being opened: decoded on first use once it is.
    AudioClip(std::string name, std::string file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const {
        decodeIfDue();
        return length_;
    }
    // The samples in the mixer's format; null when no mixer runs.
    Mix_Chunk* chunk() const {
        decodeIfDue();
        return chunk_;
    }
    // The mixer generation the samples belong to (see AudioDevice::generation).
    unsigned generation() const { return generation_; }

private:
    void decodeIfDue() const;
    std::string name_;
    mutable std::string file_;  // still to decode, once the mixer runs
    mutable Mix_Chunk* chunk_;
    mutable float length_;
    mutable unsigned generation_;
};

}  // namespace engine
