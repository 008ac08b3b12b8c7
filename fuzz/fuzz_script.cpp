// The headless script parser on arbitrary text: no crash, and a result is either one error with
// its line or commands whose numbers are all finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScriptParse r = app::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.error.empty()) {
        if (!r.commands.empty() || r.errorLine <= 0) std::abort();
        return 0;
    }
    int last = 0;
    for (const auto& c : r.commands) {
        if (c.line <= last) std::abort();  // one command a line, in order
        last = c.line;
        for (double n : c.numbers)
            if (!std::isfinite(n)) std::abort();
    }
    return 0;
}
