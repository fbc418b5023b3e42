#pragma once
// The player's three switches, sound effects, music and haptics: kept in the PrefsStore
// under GlobalPlayerPrefKey's SoundOn / MusicOn / HapticsOn (1 on, 0 off; on when absent or
// unreadable), read from the store at every ask so nothing here can disagree with it, and
// applied at once: each change is written before it is published on OnChanged.
// "Reset progress" keeps them. Persistent.

#include <string>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/flow/EventStream.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/storage/PrefsStore.h"

class FeedbackSettings : public ZKSingletonBehaviour<FeedbackSettings> {
public:
    enum class Switch { Sound, Music, Haptics };
    static constexpr Switch kAll[] = {Switch::Sound, Switch::Music, Switch::Haptics};

    /// The prefs key of a switch.
    static const char* KeyOf(Switch s);
    /// "sound", "music", "haptics" (the QA report's names).
    static const char* NameOf(Switch s);
    /// A switch as `store` holds it (on when absent, or stored as anything but an int).
    static bool Read(const eng::PrefsStore& store, Switch s);

    bool IsOn(Switch s) const { return Read(Prefs(), s); }
    bool SoundOn() const { return IsOn(Switch::Sound); }
    bool MusicOn() const { return IsOn(Switch::Music); }
    bool HapticsOn() const { return IsOn(Switch::Haptics); }
    /// Stores the switch (written at once) and, when it changed, publishes it.
    void Set(Switch s, bool on);
    void Flip(Switch s) { Set(s, !IsOn(s)); }
    /// The switch that changed, after the store holds its new value.
    eng::EventStream<Switch>& OnChanged() { return onChanged_; }

    /// The store the switches live in: PrefsStore::Default() unless set (tests). The store
    /// must outlive the settings' use of it.
    void SetPrefsStore(eng::PrefsStore* store) { prefs_ = store; }
    eng::PrefsStore& Prefs() const { return prefs_ ? *prefs_ : eng::PrefsStore::Default(); }

    static void DeclareFields(eng::FieldList<FeedbackSettings>& f) { DeclareSingletonFields(f); }

private:
    eng::PrefsStore* prefs_ = nullptr;
    eng::EventStream<Switch> onChanged_;
};
