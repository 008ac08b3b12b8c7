// The saved-record decoders. The first byte picks one of the nine kinds and whether the rest is
// store text as it stands or a record body that gets a valid envelope (version, checksum, Base64)
// first, so the fuzzer also reaches the message parsing behind the checksum. Whatever decodes must
// encode and decode again. Run with -malloc_limit_mb to catch a decoder that allocates more than
// its input can account for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/RecordCodec.hpp"
#include "core/Records.pb.h"

namespace {
using Tumblepaw::RecordCodec;

std::string sealed(std::string_view body) {
    return RecordCodec::sealBody(body);
}

template <class T>
void roundTrip(const std::string& text) {
    T out;
    std::string why;
    if (!RecordCodec::decode(text, out, &why)) {
        if (why.empty()) std::abort();  // a refusal always says why
        return;
    }
    T again;
    if (!RecordCodec::decode(RecordCodec::encode(out), again, &why)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = (pick & 0x80) ? sealed(rest) : std::string(rest);

    using namespace Tumblepaw;
    switch ((pick & 0x7F) % 9) {
        case 0:
            roundTrip<std::shared_ptr<PlayerData>>(text);
            break;
        case 1:
            roundTrip<std::shared_ptr<MapData>>(text);
            break;
        case 2:
            roundTrip<std::shared_ptr<UserOptionData>>(text);
            break;
        case 3:
            roundTrip<std::shared_ptr<PermanentUserConfigData>>(text);
            break;
        case 4:
            roundTrip<std::shared_ptr<PermanentUserToolData>>(text);
            break;
        case 5:
            roundTrip<RecordCodec::List<BoxData>>(text);
            break;
        case 6:
            roundTrip<RecordCodec::List<BoxItemAbst>>(text);
            break;
        case 7:
            roundTrip<RecordCodec::List<PlayerAnimalData>>(text);
            break;
        default:
            roundTrip<RecordCodec::List<PermanentUserAnimalData>>(text);
            break;
    }
    return 0;
}
