#pragma once
// What every fuzzer shares: the libFuzzer entry point's declaration and small helpers that
// turn its bytes into the inputs our parsers take.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// libFuzzer calls it once per input; the replay program (ReplayMain.cpp) calls it once per
/// committed input. Returns 0; a fault is a crash or a sanitizer report, never a return value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// The input cut at NUL bytes: how a fuzzer spells a list of command-line words.
inline std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    return out;
}

/// Stops the fuzzer with a message when a promise of the code under test is broken (a
/// sanitizer-free fault: a wrong answer rather than a crash).
[[noreturn]] void Broken(const std::string& what);

}  // namespace fuzz
