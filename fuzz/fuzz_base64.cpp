// Base64 both ways: decoding is strict, so whatever decodes must encode back to the very same
// text, and any bytes must survive an encode/decode round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tumblepaw::Base64;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    if (auto bytes = Base64::decode(input)) {
        if (Base64::encode(*bytes) != input) std::abort();
        if (bytes->size() > input.size()) std::abort();
    }

    auto back = Base64::decode(Base64::encode(input));
    if (!back || *back != input) std::abort();
    return 0;
}
