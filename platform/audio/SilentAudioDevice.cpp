// The device without output: voices keep their state in time from a clock (see AudioDevice.h).

#include <cmath>
#include <map>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundClip.h"

namespace eng {

const char* VoiceStateName(VoiceState s) {
    switch (s) {
        case VoiceState::Initial:
            return "Initial";
        case VoiceState::Playing:
            return "Playing";
        case VoiceState::Paused:
            return "Paused";
        case VoiceState::Stopped:
            return "Stopped";
    }
    return "?";
}

namespace {

class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

    std::string Name() const override { return "silent"; }
    bool IsAudible() const override { return false; }

    VoiceId CreateVoice() override {
        VoiceId id = nextId_++;
        voices_[id] = Voice{};
        return id;
    }
    void DestroyVoice(VoiceId v) override { voices_.erase(v); }

    void SetClip(VoiceId v, std::shared_ptr<const SoundClip> clip) override {
        if (Voice* s = Find(v)) {
            s->clip = std::move(clip);
            s->state = VoiceState::Initial;
            s->offset = 0;
        }
    }
    void SetVolume(VoiceId v, float volume) override {
        if (Voice* s = Find(v)) s->volume = volume;
    }
    void SetLoop(VoiceId v, bool loop) override {
        if (Voice* s = Find(v)) {
            Settle(*s);  // the stretch so far counts under the old flag
            if (s->state == VoiceState::Playing) Rebase(*s, Current(*s));
            s->loop = loop;
        }
    }
    void Play(VoiceId v) override {
        if (Voice* s = Find(v)) {
            if (!s->clip || s->clip->FrameCount() == 0) {
                s->state = VoiceState::Stopped;
                s->offset = 0;
                return;
            }
            s->state = VoiceState::Playing;
            Rebase(*s, 0);
        }
    }
    void Stop(VoiceId v) override {
        if (Voice* s = Find(v)) {
            s->state = VoiceState::Stopped;
            s->offset = 0;
        }
    }
    void Pause(VoiceId v) override {
        if (Voice* s = Find(v)) {
            Settle(*s);
            if (s->state != VoiceState::Playing) return;
            s->offset = Current(*s);
            s->state = VoiceState::Paused;
        }
    }
    void Resume(VoiceId v) override {
        if (Voice* s = Find(v)) {
            if (s->state != VoiceState::Paused) return;
            s->state = VoiceState::Playing;
            Rebase(*s, s->offset);
        }
    }

    VoiceState State(VoiceId v) const override {
        Voice* s = Find(v);
        if (!s) return VoiceState::Stopped;
        Settle(*s);
        return s->state;
    }
    double Position(VoiceId v) const override {
        Voice* s = Find(v);
        if (!s) return 0;
        Settle(*s);
        switch (s->state) {
            case VoiceState::Playing:
                return Current(*s);
            case VoiceState::Paused:
                return s->offset;
            default:
                return 0;
        }
    }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float volume = 1;
        bool loop = false;
        VoiceState state = VoiceState::Initial;
        double start = 0;   // clock reading when the current playing stretch began
        double offset = 0;  // clip position at `start` (or where it was paused)
    };

    Voice* Find(VoiceId v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    void Rebase(Voice& s, double position) const {
        s.start = clock_();
        s.offset = position;
    }
    double Unwrapped(const Voice& s) const { return s.offset + (clock_() - s.start); }
    double Current(const Voice& s) const {
        double length = s.clip->Length();
        double p = Unwrapped(s);
        return s.loop ? std::fmod(p, length) : (p < length ? p : length);
    }
    // A voice that has played past the end of its clip without looping is Stopped by now.
    // Positions come from differences of clock readings, so a clip that ends exactly on a
    // frame boundary may read a hair short: a nanosecond counts as the end.
    void Settle(Voice& s) const {
        if (s.state != VoiceState::Playing || s.loop) return;
        if (Unwrapped(s) >= s.clip->Length() - 1e-9) {
            s.state = VoiceState::Stopped;
            s.offset = 0;
        }
    }

    std::function<double()> clock_;
    mutable std::map<VoiceId, Voice> voices_;  // settled lazily by the const queries
    VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice(std::function<double()> clock) {
    if (!clock) clock = [] { return 0.0; };
    return std::make_unique<SilentAudioDevice>(std::move(clock));
}

}  // namespace eng
