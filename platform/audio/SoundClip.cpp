/*
 * Decodes WAV bytes into clips of interleaved 16-bit samples, mono or stereo. FromWav walks the
 * RIFF chunks, lets ParseFormat vet the format and converts each sample with ToInt16; a refusal is
 * a null clip plus a reason. FromAsset adds the name, the origin and a cache shared by the whole
 * process, and Load feeds it from a store. The cache takes no lock, so calls that reach it must
 * not overlap between threads.
 */
#include "platform/audio/SoundClip.h"

#include <cstring>
#include <map>

#include "platform/core/Log.h"

namespace eng {

namespace {

// Builds the little-endian value byte by byte, so neither the host's byte order nor the alignment
// of p matters: bytes 1, 2, 0, 0 give 513.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Returns false so that a check can give its reason and refuse in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

struct Format {
    int format = 0;  // 1 PCM, 3 float
    int channels = 0;
    uint32_t sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string* error) {
    if (size < 16) return Fail(error, "fmt chunk too short");
    f.format = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.sampleRate = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.format == 0xFFFE) {  // extensible: the sub-format's first two bytes name the codec
        if (size < 40) return Fail(error, "extensible fmt chunk too short");
        f.format = ReadU16(p + 24);
    }
    if (f.format != 1 && f.format != 3) return Fail(error, "not PCM or float samples");
    if (f.channels != 1 && f.channels != 2) return Fail(error, "only mono and stereo are played");
    if (f.sampleRate < 1 || f.sampleRate > 384000) return Fail(error, "sample rate out of range");
    bool pcmOk = f.format == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.format == 3 && f.bits == 32;
    if (!pcmOk && !floatOk) return Fail(error, "unsupported sample size");
    // One block must be exactly one frame, for example 2 channels * 16 bits / 8 = 4 bytes. FromWav
    // relies on this: it divides by blockAlign, which is now known not to be zero, and steps
    // through samples with no padding between them.
    if (f.blockAlign != f.channels * f.bits / 8) return Fail(error, "block size does not match");
    return true;
}

int16_t ToInt16(const uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            return int16_t((int(p[0]) - 128) * 256);
        case 16:
            return int16_t(ReadU16(p));
        case 24:
            // Wider integers keep their top two bytes; here the lowest byte is skipped, so
            // 0x123456 becomes 0x1234.
            return int16_t(ReadU16(p + 1));
        default: {
            if (f.format == 1) return int16_t(ReadU16(p + 2));
            uint32_t bitsOf = ReadU32(p);
            float v;
            std::memcpy(&v, &bitsOf, sizeof v);
            if (!(v == v)) v = 0;  // NaN is silence
            // Clamped before the cast, since converting a float that is out of range for the
            // integer type is undefined. 1.0 becomes 32767 and 0.5 becomes 16383.
            v = v < -1 ? -1 : (v > 1 ? 1 : v);
            return int16_t(v * 32767.0f);
        }
    }
}

}  // namespace

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame: 5 stereo samples are cut to 4.
    samples_.resize(samples_.size() - samples_.size() % channels_);
}

std::shared_ptr<SoundClip> SoundClip::FromWav(const std::string& name,
                                              const std::vector<uint8_t>& bytes,
                                              std::string* error) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    // The length test comes first so that the comparisons stay within the buffer.
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    Format fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Each pass needs a full 8-byte chunk header; fewer bytes left over end the walk.
    while (pos + 8 <= n) {
        const uint8_t* chunk = b + pos;
        uint64_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > avail) {
                Fail(error, "truncated fmt chunk");
                return nullptr;
            }
            if (!ParseFormat(b + body, uint32_t(size), fmt, error)) return nullptr;
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream sometimes leave the size unset: take what the file holds.
            data = b + body;
            dataSize = size > avail ? avail : size_t(size);
            // Nothing after the sample data is read, so a fmt chunk has to come before it.
            break;
        }
        // An odd size skips one pad byte: a 5-byte chunk at 12 has its body at 20, and the next
        // chunk starts at 26.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) {
        Fail(error, "no fmt chunk before the sample data");
        return nullptr;
    }
    if (!data) {
        Fail(error, "no data chunk");
        return nullptr;
    }
    // Whole frames only: 10 bytes of 16-bit stereo make 2 frames, so 4 samples, and the last 2
    // bytes are ignored.
    size_t frames = dataSize / size_t(fmt.blockAlign);
    if (frames == 0) {
        Fail(error, "no samples");
        return nullptr;
    }
    std::vector<int16_t> samples(frames * size_t(fmt.channels));
    const int bytesPerSample = fmt.bits / 8;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = ToInt16(data + i * bytesPerSample, fmt);
    return std::make_shared<SoundClip>(name, int(fmt.sampleRate), fmt.channels, std::move(samples));
}

std::string SoundClip::NameFromPath(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // Only the last extension goes, so "sfx/door.open.wav" gives "door.open". A leading dot is
    // kept, so ".wav" does not become an empty name.
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

std::shared_ptr<SoundClip> SoundClip::FromAsset(const std::shared_ptr<Asset>& asset,
                                                const std::string& pathForName) {
    if (!asset) return nullptr;
    // An asset that is already a clip is returned as it is and never enters the cache.
    if (auto clip = std::dynamic_pointer_cast<SoundClip>(asset)) return clip;
    auto raw = std::dynamic_pointer_cast<BinaryAsset>(asset);
    if (!raw) return nullptr;

    // Decoded clips by the asset they came from; the store caches assets, so this keeps
    // clips (and refusals) for as long as the store keeps the file. Expired entries are swept as we
    // go.
    struct Entry {
        // Weak, so the cache does not keep the raw asset alive; its expiry is what marks the entry
        // for the sweep.
        std::weak_ptr<Asset> source;
        std::shared_ptr<SoundClip> clip;
    };
    static std::map<const Asset*, Entry> cache;
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.source.expired() ? cache.erase(it) : std::next(it);
    auto hit = cache.find(asset.get());
    // An address can be used again by a later asset, so the hit must also still refer to this same
    // one. The clip returned may be null, for a file refused earlier.
    if (hit != cache.end() && hit->second.source.lock() == asset) return hit->second.clip;

    const std::string& path = asset->Path().empty() ? pathForName : asset->Path();
    std::string why;
    auto clip = FromWav(NameFromPath(path), raw->Bytes(), &why);
    if (clip) {
        clip->SetOrigin(path, AssetKind::Sound, asset->DisplayName());
    } else {  // remembered as broken, so the warning comes once per loaded file
        std::string file = asset->DisplayName().empty() ? path : asset->DisplayName();
        Log::Warning("SoundClip: " + file + ": " + why);
    }
    cache[asset.get()] = Entry{asset, clip};
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::Load(const ResourceStore& store, const std::string& path) {
    // A null asset from the store comes back as a null clip.
    return FromAsset(store.Load(path, AssetKind::Sound), path);
}

}  // namespace eng
