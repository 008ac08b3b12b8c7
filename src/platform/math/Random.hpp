#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's one random source; seeded by --seed or by the harness so runs repeat.
class Random {
public:
    static void seed(uint64_t s) { gen().seed(s); }
    // Uniform float in [0, 1].
    static float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen()); }
    // Uniform float in the closed range [min, max].
    static float range(float min, float max) {
        if (!(max > min)) return min;
        float t = std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(gen());
        return t >= 1.0f ? max : min + (max - min) * t;
    }
    // Uniform int in [min, max) — the exclusive upper end of integer ranges.
    static int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(gen());
    }
    static std::mt19937_64& gen() {
        static std::mt19937_64 g{20261223};
        return g;
    }
};

}  // namespace engine
