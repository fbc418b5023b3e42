/*
 * Builds WAV file bytes from settings a test can falsify one by one. Bytes writes the chunks
 * through PutChunk and puts the RIFF header in front. Nothing is checked: bad values go into the
 * output as they are.
 */
#pragma once
// Test helper: WAV files built in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace wavtest {

// Low byte first, as WAV requires: 8000 (0x1F40) becomes 40 1F 00 00.
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// sizeField is written as given and may differ from the body's real size; the pad byte after an
// odd body is not counted in it.
inline void PutChunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body,
                     uint32_t sizeField) {
    b.insert(b.end(), id, id + 4);
    Put32(b, sizeField);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

struct Wav {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;         // -1: channels * bits / 8
    std::vector<uint8_t> data;   // sample bytes
    int64_t dataSizeField = -1;  // -1: data.size()
    bool junkBeforeFmt = false;  // an unknown odd-sized chunk first
    bool withFmt = true;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> body;
        if (junkBeforeFmt) PutChunk(body, "LIST", {1, 2, 3}, 3);
        if (withFmt) {
            std::vector<uint8_t> f;
            Put16(f, format);
            Put16(f, channels);
            Put32(f, rate);
            // 16-bit mono gives 1 * 16 / 8 = 2 bytes a frame, hence 16000 bytes a second at 8000
            // Hz.
            uint16_t align = uint16_t(blockAlign >= 0 ? blockAlign : channels * bits / 8);
            Put32(f, rate * align);
            Put16(f, align);
            Put16(f, bits);
            PutChunk(body, "fmt ", f, uint32_t(f.size()));
        }
        PutChunk(body, "data", data,
                 uint32_t(dataSizeField >= 0 ? dataSizeField : int64_t(data.size())));
        std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
        // The RIFF size leaves out its own 8 header bytes but counts the WAVE tag, hence the + 4.
        Put32(out, uint32_t(body.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

/// 16-bit mono samples as little-endian bytes.
inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& s) {
    std::vector<uint8_t> b;
    for (int16_t v : s) Put16(b, uint16_t(v));
    return b;
}

}  // namespace wavtest
