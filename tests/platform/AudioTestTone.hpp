/*
 * Writes small WAV files with a sine tone, so audio tests can make clips of a chosen length.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

// A 22 kHz mono 16-bit tone of `seconds`.
inline void writeTone(const std::filesystem::path& file, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    // Each frame is one 2-byte sample, and part of a frame is dropped: 0.05 s gives 1102 frames
    // and 2204 bytes.
    const uint32_t rate = 22050, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in memory order, which matches WAV on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The first size counts what follows it: the 36 remaining header bytes and the samples.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}
