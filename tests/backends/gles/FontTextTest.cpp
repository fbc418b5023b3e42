// UTF-8 for UI text: valid text decodes to its code points, broken bytes to U+FFFD each.
#include <gtest/gtest.h>

#include "platform/backends/gles/FontAtlas.h"

namespace {

// bytes is what DecodeUtf8 gets, and expected is the whole list of code points it must return.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> expected;
};

TEST(FontText, Utf8DecodesAndSurvivesBrokenBytes) {
    // The two-byte case works out as C3 A9: 0x03 shifted left by 6 plus 0x29 is 0xE9. ED A0 80
    // would give the surrogate D800, so its three bytes become three U+FFFD.
    const std::vector<Utf8Case> cases = {
        {"ascii", "Next", {'N', 'e', 'x', 't'}},
        {"two and three bytes", "\xC3\xA9\xE2\x98\x85", {0xE9, 0x2605}},
        {"japanese", "\xE5\x9B\x9E\xE8\xBB\xA2", {0x56DE, 0x8EE2}},
        {"four bytes", "\xF0\x9F\x8D\xAC", {0x1F36C}},
        {"cut short", "A\xE2\x98", {'A', 0xFFFD, 0xFFFD}},
        {"stray continuation",
         "\x80"
         "B",
         {0xFFFD, 'B'}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::gles::FontAtlas::DecodeUtf8(c.bytes), c.expected) << c.name;
}

}  // namespace
