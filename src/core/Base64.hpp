#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Tumblepaw {

// Standard Base64 (RFC 4648: "+" and "/", padded with "="). Decoding is strict: only the
// canonical encoding of some bytes is accepted, so damaged text is never half-read.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Absent for a length that is not a multiple of 4, a character outside the alphabet, padding
    // anywhere but the last one or two places, or non-zero bits under the padding.
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace Tumblepaw
