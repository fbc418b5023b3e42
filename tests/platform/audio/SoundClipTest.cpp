/*
 * Feeds WAV bytes, mostly built in memory, to the SoundClip decoder and checks the 16-bit samples
 * that come out. FromWav returns null for input it can't use and can give the reason through a
 * string. Load goes through a ResourceStore instead, and remembers good clips and failures alike.
 * The last test writes a broken file to a temporary folder and removes it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/WavBytes.h"

using namespace eng;
using wavtest::Wav;

TEST(SoundClip, DecodesSampleFormatsToSixteenBit) {
    Wav w16;
    w16.data = wavtest::Pcm16({0, 1000, -1000, 32767});
    auto c16 = SoundClip::FromWav("a", w16.Bytes());
    ASSERT_NE(c16, nullptr);
    EXPECT_EQ(c16->Samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));
    EXPECT_EQ(c16->FrameCount(), 4);
    EXPECT_DOUBLE_EQ(c16->Length(), 4.0 / 8000);

    Wav w8;  // 8-bit stereo: unsigned, 128 is silence; one left/right frame pair
    w8.bits = 8;
    w8.channels = 2;
    w8.data = {128, 255, 0, 128};
    auto c8 = SoundClip::FromWav("b", w8.Bytes());
    ASSERT_NE(c8, nullptr);
    EXPECT_EQ(c8->Channels(), 2);
    // Four bytes over two channels make two frames; a byte b becomes (b - 128) * 256, so 255 gives
    // 32512 and 0 gives -32768.
    EXPECT_EQ(c8->FrameCount(), 2);
    EXPECT_EQ(c8->Samples(), (std::vector<int16_t>{0, 127 * 256, -128 * 256, 0}));

    Wav wf;  // 32-bit float, out-of-range values clipped
    wf.format = 3;
    wf.bits = 32;
    for (float f : {0.5f, -2.0f}) {
        uint32_t u;
        // Copies the float's bits into an integer, so that Put32 can write them in file order.
        std::memcpy(&u, &f, 4);
        wavtest::Put32(wf.data, u);
    }
    auto cf = SoundClip::FromWav("c", wf.Bytes());
    ASSERT_NE(cf, nullptr);
    // 0.5 * 32767 is 16383.5 and loses its fraction; -2 is first held to -1, which gives -32767.
    EXPECT_EQ(cf->Samples(), (std::vector<int16_t>{16383, -32767}));
}

TEST(SoundClip, SkipsUnknownChunksAndTakesWhatATruncatedDataChunkHolds) {
    Wav w;
    w.junkBeforeFmt = true;  // odd-sized chunk: padded to an even size
    w.data = wavtest::Pcm16({5, 6, 7});
    w.dataSizeField = 1000;  // a streaming writer left the size too large
    auto clip = SoundClip::FromWav("x", w.Bytes());
    ASSERT_NE(clip, nullptr);
    // The size field promises 1000 bytes but 6 follow, so the decoder takes those three samples.
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{5, 6, 7}));
}

TEST(SoundClip, RefusesBrokenFilesWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Starts from a valid two-sample file and applies one edit, so a refusal can only come from
    // that edit.
    auto make = [](auto edit) {
        Wav w;
        w.data = wavtest::Pcm16({1, 2});
        edit(w);
        return w.Bytes();
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no fmt", make([](Wav& w) { w.withFmt = false; })},
        {"no samples", make([](Wav& w) { w.data.clear(); })},
        {"compressed", make([](Wav& w) { w.format = 2; })},
        {"six channels", make([](Wav& w) { w.channels = 6; })},
        {"zero rate", make([](Wav& w) { w.rate = 0; })},
        {"12-bit", make([](Wav& w) { w.bits = 12; })},
        {"block size lies", make([](Wav& w) { w.blockAlign = 0; })},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(SoundClip::FromWav("x", c.bytes, &why), nullptr) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Every prefix of a good file is refused or decodes to fewer samples; none crashes.
    Wav good;
    good.data = wavtest::Pcm16({1, 2, 3, 4});
    auto bytes = good.Bytes();
    // The headers take 44 bytes and the samples 8, so a prefix of 48 bytes, for example, holds two
    // samples at most.
    for (size_t n = 0; n < bytes.size(); ++n) {
        auto clip = SoundClip::FromWav("x", std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
        if (clip) {
            EXPECT_LT(clip->FrameCount(), 4);
        }
    }
}

TEST(SoundClip, LoadsTheShippedSoundsByPathWithTheirFileNames) {
    ResourceStore store(SP_SOURCE_DIR "/content");
    auto click = SoundClip::Load(store, "SE/common_button");
    auto music = SoundClip::Load(store, "BGM/home");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(click->Name(), "common_button");
    EXPECT_EQ(music->Name(), "home");
    EXPECT_GT(music->Length(), 4.0);
    EXPECT_LT(click->Length(), 0.2);
    // Compares pointers: the second Load hands back the same clip object.
    EXPECT_EQ(SoundClip::Load(store, "SE/common_button"), click);  // decoded once
    EXPECT_EQ(SoundClip::Load(store, "SE/none"), nullptr);
}

TEST(SoundClip, ABrokenSoundFileWarnsOnceAndLoadsAsNone) {
    auto dir = std::filesystem::temp_directory_path() / "sp_soundclip_test";
    std::filesystem::create_directories(dir / "SE");
    { std::ofstream(dir / "SE" / "bad.wav") << "RIFF....WAVEjunk"; }
    ResourceStore store(dir);
    LogCapture log;
    EXPECT_EQ(SoundClip::Load(store, "SE/bad"), nullptr);
    EXPECT_EQ(SoundClip::Load(store, "SE/bad"), nullptr);
    // Two loads, one entry: the failure is remembered as well, so the second call doesn't warn
    // again.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("bad.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}
