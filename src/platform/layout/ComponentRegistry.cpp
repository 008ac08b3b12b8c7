/*
 * Holds the shared registry and the strict converters that turn one JSON value into a C++ value.
 * Each readScalar() checks the type before reading, and on a mismatch returns false with its
 * output untouched, so readInto() can report the failure.
 */
#include "platform/layout/ComponentRegistry.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

namespace layout_detail {

bool readScalar(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool readScalar(const Json& v, int& out) {
    // 1.0 is refused here, as the JSON library stores it as a float.
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}
bool readScalar(const Json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
bool readScalar(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}
bool readScalar(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
static bool readFloats(const Json& v, float* out, size_t min, size_t max) {
    // The size check comes first because out has room for max values.
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
bool readScalar(const Json& v, Vec2& out) {
    float f[2];
    if (!readFloats(v, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}
bool readScalar(const Json& v, Vec3& out) {
    // [1, 2] leaves z at 0.
    float f[3] = {0, 0, 0};
    if (!readFloats(v, f, 2, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
bool readScalar(const Json& v, Color& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The length test comes first, so s[0] exists below; #RRGGBB has 7 characters, #RRGGBBAA
        // 9.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return false;
        out = Color::fromHex(s.c_str());
        return true;
    }
    // Three numbers keep alpha at 1, opaque.
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace layout_detail
}  // namespace engine
