#pragma once
// A loaded sound: 16-bit PCM decoded from a WAV file of the ResourceStore (AssetKind::Sound).
// Clips are shared and immutable; channels and audio devices hold them by shared_ptr.
//
// Accepted WAV files: RIFF/WAVE with a "fmt " chunk of PCM (format 1, or the extensible form
// with a PCM sub-format) at 8, 16, 24 or 32 bits, or IEEE float (format 3) at 32 bits; 1 or 2
// channels; 1 Hz to 384 kHz. Every other file, a truncated one or one without sample data
// decodes to none with a reason. Chunks the decoder does not know are skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/ResourceStore.h"

namespace eng {

class SoundClip : public Asset {
public:
    SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    /// The asset's file name without folder and extension ("common_button").
    const std::string& Name() const { return name_; }
    /// Frames a second (one frame holds one sample per channel).
    int SampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo, interleaved left/right).
    int Channels() const { return channels_; }
    /// Interleaved samples.
    const std::vector<int16_t>& Samples() const { return samples_; }
    int64_t FrameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }

    /// Decodes WAV bytes. Returns nullptr and sets `error` (when given) for a file it refuses.
    static std::shared_ptr<SoundClip> FromWav(const std::string& name,
                                              const std::vector<uint8_t>& bytes,
                                              std::string* error = nullptr);

    /// The clip of a Sound asset as the ResourceStore returns it (raw WAV bytes). Decoded
    /// once per loaded asset: asking again for the same asset gives the same clip. The name
    /// comes from the asset's path, else from `pathForName`. A broken file logs one warning
    /// (once per loaded file) and gives nullptr; a null asset gives nullptr silently.
    static std::shared_ptr<SoundClip> FromAsset(const std::shared_ptr<Asset>& asset,
                                                const std::string& pathForName = {});

    /// Loads and decodes the sound at `path` (nullptr when missing or broken).
    static std::shared_ptr<SoundClip> Load(const ResourceStore& store, const std::string& path);

    /// The last "/"-separated segment of `path`, without its extension.
    static std::string NameFromPath(const std::string& path);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

}  // namespace eng
