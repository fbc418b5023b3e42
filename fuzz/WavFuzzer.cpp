// Fuzzes the WAV decoder: any bytes decode to a clip that keeps the clip's promises, or to
// none with a reason.

#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/audio/SoundClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string why;
    auto clip = eng::SoundClip::FromWav("fuzz", bytes, &why);
    if (!clip) {
        if (why.empty()) fuzz::Broken("a refused WAV file came without a reason");
        return 0;
    }
    if (clip->Channels() != 1 && clip->Channels() != 2) fuzz::Broken("channels not 1 or 2");
    if (clip->SampleRate() < 1 || clip->SampleRate() > 384000) fuzz::Broken("sample rate");
    if (clip->FrameCount() < 1) fuzz::Broken("a clip without samples");
    if (clip->Samples().size() % static_cast<size_t>(clip->Channels()) != 0)
        fuzz::Broken("samples not whole frames");
    // Every sample comes from the file: no clip holds more samples than the file has bytes.
    if (clip->Samples().size() > size) fuzz::Broken("more samples than bytes");
    return 0;
}
