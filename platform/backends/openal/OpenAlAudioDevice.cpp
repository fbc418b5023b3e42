/*
 * Plays clips by giving each voice an OpenAL source and each distinct clip one buffer, shared by
 * the voices that use it. A factory function opens the device and context, the constructor takes
 * them over and the destructor releases them. Later calls look up a voice by id, make this
 * device's context current, then change or query the source. Playback state is read back from
 * OpenAL, with one flag beside it to tell a stopped voice from one that never started. SetClip has
 * to come before Play, since a voice without a buffer is only marked stopped.
 */
#include "platform/backends/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)  // emscripten's OpenAL has no extension header
#include <AL/alext.h>
#endif

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace eng::openal {

// Plain pointers with no cleanup of their own: until an OpenAlAudioDevice owns them, each failure
// path in the factories has to close the device by hand. Defined here so that the header needs no
// OpenAL types.
struct OpenAlAudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    void (*render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;  // loopback devices only
};

namespace {

// Stores the reason only if the caller passed a string to receive it.
bool Fail(std::string* whyNot, std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
}

#ifndef __EMSCRIPTEN__
// ALSA's error handler has this shape; ours says nothing.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Trying a sound device that is not there makes the sound libraries write their own errors to
// stderr (a dozen "ALSA lib ..." lines and OpenAL Soft's "(EE)" one): the player's terminal
// should get our one line instead. OpenAL Soft's own log goes quiet unless the developer asked
// for it (ALSOFT_LOGLEVEL set); ALSA, which OpenAL Soft loads itself, gets a silent error
// handler through the same shared library. Both before the first device is opened.
void QuietSoundLibraries() {
    // Set before the work is done, so the set-up is tried once per process even if the ALSA
    // library cannot be loaded.
    static bool done = false;
    if (done) return;
    done = true;
#ifndef __EMSCRIPTEN__
    ::setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    // Kept loaded for the life of the process, so the handler stays in place.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        // A library without this symbol gives null here, and ALSA then keeps its own handler.
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(SilentAlsaError);
    }
#endif
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenDefault(std::string* whyNot) {
    QuietSoundLibraries();
    auto h = std::make_unique<Handles>();
    h->device = alcOpenDevice(nullptr);
    if (!h->device) {
        Fail(whyNot, "no default sound device");
        return nullptr;
    }
    // Creating a context does not make it current; MakeCurrent does that on the first voice call.
    h->context = alcCreateContext(h->device, nullptr);
    if (!h->context) {
        Fail(whyNot, "could not create a context on the default sound device");
        alcCloseDevice(h->device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(h->device, ALC_DEVICE_SPECIFIER);
    // Stays 0 if the query fails, and SampleRate then reports 0.
    ALCint rate = 0;
    alcGetIntegerv(h->device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(std::move(h), name ? name : "default", rate));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate,
                                                                   std::string* whyNot) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Fail(whyNot, "loopback sample rate out of range");
        return nullptr;
    }
#ifndef ALC_SOFT_loopback  // headers without the extension (some web toolchains)
    Fail(whyNot, "built without ALC_SOFT_loopback");
    return nullptr;
#else
    // The null device asks about the library itself, as no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Fail(whyNot, "ALC_SOFT_loopback is missing");
        return nullptr;
    }
    // Extension functions are fetched at run time, because the linked library need not export
    // them. One missing function rules out loopback, so all three are checked before a device is
    // opened.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        Fail(whyNot, "ALC_SOFT_loopback functions are missing");
        return nullptr;
    }
    auto h = std::make_unique<Handles>();
    h->device = open(nullptr);
    if (!h->device) {
        Fail(whyNot, "could not open a loopback device");
        return nullptr;
    }
    // Asked before the context is created, because the attributes below request exactly this
    // format.
    if (!supported(h->device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        Fail(whyNot, "16-bit stereo loopback is not supported");
        alcCloseDevice(h->device);
        return nullptr;
    }
    // Key and value pairs, ended by a single 0. A loopback device has no hardware format to fall
    // back on, so channels, sample type and rate are all spelled out.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            0};
    h->context = alcCreateContext(h->device, attrs);
    if (!h->context) {
        Fail(whyNot, "could not create a loopback context");
        alcCloseDevice(h->device);
        return nullptr;
    }
    // Set for loopback devices alone; Render takes a null pointer here as the sign of an ordinary
    // output and returns nothing.
    h->render = render;
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(std::move(h), "loopback", sampleRate));
#endif
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> h, std::string name, int sampleRate)
    : h_(std::move(h)), name_(std::move(name)), sampleRate_(sampleRate) {}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first. The context is then released as current before it is destroyed, and the device closes
// last because the context belongs to it.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    MakeCurrent();
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    if (alcGetCurrentContext() == h_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(h_->context);
    alcCloseDevice(h_->device);
}

// AL calls carry no context argument and act on the current one, so a method that skipped this
// could change another device's sources. The comparison avoids a needless switch when the context
// is already current.
void OpenAlAudioDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != h_->context) alcMakeContextCurrent(h_->context);
}

// Null for an unknown or destroyed id, which callers treat as nothing to do. The pointer stays
// valid until that voice is erased, since map entries do not move.
const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}
OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::VoiceId OpenAlAudioDevice::CreateVoice() {
    MakeCurrent();
    Voice v;
    // OpenAL keeps an error until it is read, so an old one is cleared first; otherwise it would
    // be taken for a failure of alGenSources.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        // Out of sources: the voice exists without one and behaves like a silent voice that
        // never starts (Play leaves it Stopped).
        v.source = 0;
        Log::Warning("OpenAL: no more sound sources");
    } else {
        // Sounds of the game are not placed in space: keep mono clips centred on the listener.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
    }
    // Ids count up from 1 and are not handed out again, so a stale id finds no voice instead of a
    // newer one.
    VoiceId id = nextId_++;
    voices_[id] = std::move(v);
    return id;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    MakeCurrent();
    if (v->source) {
        alSourceStop(v->source);
        // Detaches the buffer so that it no longer counts as in use and can be deleted later.
        alSourcei(v->source, AL_BUFFER, 0);
        alDeleteSources(1, &v->source);
    }
    // Also drops the voice's share of the clip. If it was the last one, the next BufferFor call
    // finds the clip expired.
    voices_.erase(id);
}

unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {  // no voice holds the clip, so no source uses it
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    // 0 is OpenAL's "no buffer": SetClip attaches it as such, and Play then refuses to start.
    if (!clip || clip->FrameCount() == 0) return 0;
    // The key is a raw address, which a new clip may reuse after an old one dies. Expired entries
    // were erased above, so a match here belongs to the living clip.
    auto hit = buffers_.find(clip.get());
    if (hit != buffers_.end()) return hit->second.buffer;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    // The size is passed in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400
    // bytes. Any channel count other than 2 is uploaded as mono.
    const auto& s = clip->Samples();
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 ALsizei(s.size() * sizeof(int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("OpenAL: could not upload the sound \"" + clip->Name() + "\"");
        return 0;
    }
    // The entry holds the clip weakly, so the cache alone does not keep a clip alive.
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenAlAudioDevice::SetClip(VoiceId id, std::shared_ptr<const SoundClip> clip) {
    Voice* v = Find(id);
    if (!v) return;
    MakeCurrent();
    v->clip = std::move(clip);
    // A voice given a new clip reads Initial again, even if it was stopped before.
    v->forcedStopped = false;
    if (!v->source) return;
    alSourceRewind(v->source);  // stops and goes back to the initial state
    // A source accepts a new buffer only while it is not playing or paused, hence the rewind
    // first.
    alSourcei(v->source, AL_BUFFER, ALint(BufferFor(v->clip)));
}

void OpenAlAudioDevice::SetVolume(VoiceId id, float volume) {
    Voice* v = Find(id);
    if (!v || !v->source) return;
    MakeCurrent();
    alSourcef(v->source, AL_GAIN, volume);
}

void OpenAlAudioDevice::SetLoop(VoiceId id, bool loop) {
    Voice* v = Find(id);
    if (!v || !v->source) return;
    MakeCurrent();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::Play(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    MakeCurrent();
    ALint buffer = 0;
    // Reads 0 when the clip is null, has no frames or could not be uploaded.
    if (v->source) alGetSourcei(v->source, AL_BUFFER, &buffer);
    if (!v->source || buffer == 0) {
        if (v->source) alSourceStop(v->source);
        v->forcedStopped = true;
        return;
    }
    // Playing a paused source would resume it; rewinding first always starts at the top.
    alSourceRewind(v->source);
    alSourcePlay(v->source);
}

void OpenAlAudioDevice::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    MakeCurrent();
    if (v->source) alSourceStop(v->source);
    // Stopping a source that never played leaves it in AL_INITIAL, so the flag is what makes State
    // report Stopped.
    v->forcedStopped = true;
}

void OpenAlAudioDevice::Pause(VoiceId id) {
    // Playing also implies that the voice exists and has a source, so Find below cannot return
    // null.
    if (State(id) != VoiceState::Playing) return;
    MakeCurrent();
    alSourcePause(Find(id)->source);
}

void OpenAlAudioDevice::Resume(VoiceId id) {
    // alSourcePlay continues a paused source but restarts a playing one from the top, so any state
    // other than Paused is left alone.
    if (State(id) != VoiceState::Paused) return;
    MakeCurrent();
    alSourcePlay(Find(id)->source);
}

VoiceState OpenAlAudioDevice::State(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    MakeCurrent();
    // A voice without a source keeps this value and falls through to the flag below.
    ALint state = AL_INITIAL;
    if (v->source) alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        case AL_STOPPED:
            return VoiceState::Stopped;
        default:
            return v->forcedStopped ? VoiceState::Stopped : VoiceState::Initial;
    }
}

double OpenAlAudioDevice::Position(VoiceId id) const {
    VoiceState s = State(id);
    if (s != VoiceState::Playing && s != VoiceState::Paused) return 0;
    ALfloat seconds = 0;
    alGetSourcef(Find(id)->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

std::vector<int16_t> OpenAlAudioDevice::Render(int frames) {
    if (!h_->render || frames <= 0) return {};
    MakeCurrent();
    // Two samples per frame: 441 frames give 882 values, which is 10 ms at 44100 Hz.
    std::vector<int16_t> out(size_t(frames) * 2);
    h_->render(h_->device, out.data(), frames);
    return out;
}

// The clock is used only by the silent device; when OpenAL opens, it is dropped.
std::unique_ptr<AudioDevice> OpenDefaultOrSilent(std::function<double()> silentClock) {
    std::string why;
    if (auto device = OpenAlAudioDevice::OpenDefault(&why)) {
        Log::Info("Sound: " + device->Name());
        return device;
    }
    Log::Info("Sound: " + why + "; the game plays on without sound");
    return MakeSilentAudioDevice(std::move(silentClock));
}

void InstallAudio(World& world) {
    // The clock keeps this raw pointer and reads the time at each call, so the World must outlive
    // it.
    World* w = &world;
    world.Service<AudioService>().SetDevice(
        OpenDefaultOrSilent([w] { return w->GetTime().unscaledTime; }));
}

}  // namespace eng::openal
