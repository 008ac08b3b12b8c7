// The master tables' CSV parser on arbitrary text: it must never crash, and every row it keeps
// has exactly the header's columns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "master/CSVParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto rows = Tumblepaw::CSVParser::parse(text);
    size_t columns = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0) columns = rows[i].size();
        if (rows[i].size() != columns) std::abort();
    }
    return 0;
}
