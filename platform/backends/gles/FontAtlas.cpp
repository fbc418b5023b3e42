/*
 * Bakes a TrueType font into one 1024 by 1024 coverage texture and keeps, per code point, the quad
 * and UV rectangle to draw it with. The constructor does the packing and the upload, so it needs a
 * current GL context; an early return there leaves the texture at 0, which is what Valid() tests.
 * Text goes through DecodeUtf8 first, and the code points it gives are then looked up with Glyph.
 */
#include "platform/backends/gles/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng::gles {

namespace {
constexpr int kAtlas = 1024;

struct Range {
    int first, count;
};
// First code point and count: {0x2010, 24} covers 0x2010 to 0x2027.
constexpr Range kRanges[] = {
    {32, 95},      // ASCII
    {160, 96},     // Latin-1
    {256, 128},    // Latin Extended-A
    {0x2010, 24},  // dashes, quotes, bullet, ellipsis
    {0x2190, 4},   // arrows
    {0x2605, 2},   // stars
    {0x2665, 1},   // heart
    {0x2713, 2},   // check marks
    {0xFFFD, 1},   // replacement character
};
}  // namespace

FontAtlas::FontAtlas(const std::vector<uint8_t>& ttf) {
    stbtt_fontinfo info;
    if (ttf.size() < 16 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlas) * kAtlas, 0);
    stbtt_pack_context pc;
    // The padding of one texel keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, pixels.data(), kAtlas, kAtlas, kAtlas, 1, nullptr)) return;
    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> chars;
    // The pack ranges below hold raw pointers into these arrays, so they must not be resized
    // before the glyphs are read back.
    for (const Range& r : kRanges) chars.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = kPackSize;
        pr.first_unicode_codepoint_in_range = kRanges[i].first;
        pr.num_chars = kRanges[i].count;
        pr.chardata_for_range = chars[i].data();
        ranges.push_back(pr);
    }
    // A glyph that does not fit (or that the font lacks) is left out; the rest still pack.
    stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);

    float scale = stbtt_ScaleForPixelHeight(&info, kPackSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    for (size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            const stbtt_packedchar& c = chars[i][static_cast<size_t>(k)];
            uint32_t cp = static_cast<uint32_t>(kRanges[i].first + k);
            // The arrays start zeroed, so a skipped code point has no box and no advance. A space
            // has no box either, but its advance must be kept to move the pen.
            bool empty = c.x1 == c.x0 || c.y1 == c.y0;
            if (empty && c.xadvance == 0) continue;  // not packed
            // Glyph index 0 is the font's "missing" box. Leaving it out makes Glyph return
            // nullptr, so the caller can choose a substitute.
            if (cp != ' ' && cp != 0xA0 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0)
                continue;
            // stb_truetype counts y downwards, the quad upwards: yoff -40 and yoff2 2 become y1 =
            // 40 and y0 = -2. The v coordinates swap to match.
            GlyphQuad q{c.xoff,
                        -c.yoff2,
                        c.xoff2,
                        -c.yoff,
                        static_cast<float>(c.x0) / kAtlas,
                        static_cast<float>(c.y1) / kAtlas,
                        static_cast<float>(c.x1) / kAtlas,
                        static_cast<float>(c.y0) / kAtlas,
                        c.xadvance};
            glyphs_.emplace(cp, q);
        }

    texture_ = MakeTexture2D(GL_R8, kAtlas, kAtlas, GL_RED, pixels.data());
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

const GlyphQuad* FontAtlas::Glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> FontAtlas::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte gives its low bits, each later byte six more: E2 82 AC goes 0x2, 0x82,
        // 0x20AC.
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken text too.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach. Stepping on by one byte lets decoding resume at the next good lead byte.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace eng::gles
