#pragma once
// Glyphs of one TrueType font packed into a single-channel texture with stb_truetype's
// PackFontRanges (Latin, Latin-1, Latin Extended-A, punctuation and a few symbols). Code
// points outside those (CJK, for one) are not in the atlas and draw as U+FFFD.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backends/gles/GlesCommon.h"

namespace eng::gles {

struct GlyphQuad {
    // Quad relative to the pen on the baseline, pixels of the packed size, y up.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    float advance;
};

class FontAtlas {
public:
    /// Glyph height the atlas is packed at, pixels.
    static constexpr float kPackSize = 52;

    /// Packs the font in `ttf` (the bytes must stay as they are only during the call).
    /// Valid() is false when the bytes are no font.
    explicit FontAtlas(const std::vector<uint8_t>& ttf);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Valid() const { return texture_ != 0; }
    GLuint Texture() const { return texture_; }
    /// Glyph of a code point, or nullptr when the font has none packed.
    const GlyphQuad* Glyph(uint32_t codepoint) const;
    /// Distance above / below the baseline (descent negative), pixels of the packed size.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }

    /// Code points of UTF-8 text; broken sequences give U+FFFD each, never a crash.
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);

private:
    GLuint texture_ = 0;
    std::unordered_map<uint32_t, GlyphQuad> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace eng::gles
