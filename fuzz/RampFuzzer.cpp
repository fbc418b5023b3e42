// Fuzzes the stage ramp file parser (levelflow): any text gives a ramp or a clear error,
// never a crash. Built only when the parser exists (fuzz/CMakeLists.txt finds the header that
// declares ParseRamp and passes it as SP_RAMP_HEADER).

#include <exception>
#include <string>

#include "fuzz/FuzzInput.h"
#include SP_RAMP_HEADER

namespace {

// The parser reports errors either through an out-parameter or by throwing; either is a
// clear error, anything that escapes as another kind of exception is not.
template <class Text>
void ParseOnce(const Text& text) {
    if constexpr (requires(std::string e) { ParseRamp(text, e); }) {
        std::string error;
        auto ramp = ParseRamp(text, error);
        if (!ramp && error.empty()) fuzz::Broken("a refused ramp came without a reason");
    } else {
        try {
            auto ramp = ParseRamp(text);
            (void)ramp;
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).empty()) fuzz::Broken("a ramp error without a message");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseOnce(fuzz::AsText(data, size));
    return 0;
}
