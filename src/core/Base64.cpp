/*
 * Turns bytes into padded Base64 text and back through one 64-character alphabet and its reverse
 * table, built at compile time. Encoding packs three bytes into 24 bits and cuts them into four
 * 6-bit indexes. Decoding undoes that one group of four at a time and returns nothing at the first
 * group that encoding could not have produced.
 */
#include "core/Base64.hpp"

#include <array>
#include <cstdint>

namespace Tumblepaw {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = kInvalid;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = makeReverse();

// The cast matters where char is signed: a byte above 127 would otherwise index before the table.
// '=' maps to kInvalid too, which is how padding outside the last group gets rejected.
int8_t sextet(char c) {
    return kReverse[static_cast<unsigned char>(c)];
}
}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups, so the writes through o fill it exactly: 4 bytes give (4 + 2) / 3
    // * 4 = 8 characters, and empty input gives empty text.
    out.resize((bytes.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    if (size_t rest = n - i; rest > 0) {
        // The missing bytes count as zero bits: a lone 'A' (0x41) becomes 0x410000, indexes 16 and
        // 16, so "QQ==".
        uint32_t v = uint32_t{in[i]} << 16;
        if (rest == 2) v |= uint32_t{in[i + 1]} << 8;
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int8_t a = sextet(text[i]);
        int8_t b = sextet(text[i + 1]);
        if (a == kInvalid || b == kInvalid) return std::nullopt;
        char c3 = text[i + 2];
        char c4 = text[i + 3];
        if (last && c3 == '=' && c4 == '=') {
            if (b & 0x0F) return std::nullopt;  // bits under the padding must be zero
            out.push_back(static_cast<char>((a << 2) | (b >> 4)));
            break;
        }
        int8_t c = sextet(c3);
        if (c == kInvalid) return std::nullopt;
        // Three characters carry 18 bits for two bytes, so the low two bits of the third are
        // spare.
        if (last && c4 == '=') {
            if (c & 0x03) return std::nullopt;
            out.push_back(static_cast<char>((a << 2) | (b >> 4)));
            out.push_back(static_cast<char>(((b & 0x0F) << 4) | (c >> 2)));
            break;
        }
        int8_t d = sextet(c4);
        if (d == kInvalid) return std::nullopt;
        uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        out.push_back(static_cast<char>(v >> 16));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
        out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

}  // namespace Tumblepaw
