/*
 * Maps each switch to its prefs key and report name, and reads and writes it as an int in the
 * store.
 */
#include "feedback/FeedbackSettings.h"

#include "framework/GlobalPlayerPrefKey.h"

const char* FeedbackSettings::KeyOf(Switch s) {
    switch (s) {
        case Switch::Sound:
            return GlobalPlayerPrefKey::SoundOn;
        case Switch::Music:
            return GlobalPlayerPrefKey::MusicOn;
        case Switch::Haptics:
            break;
    }
    // Haptics breaks out to this return, so the function has a value on every path.
    return GlobalPlayerPrefKey::HapticsOn;
}

const char* FeedbackSettings::NameOf(Switch s) {
    switch (s) {
        case Switch::Sound:
            return "sound";
        case Switch::Music:
            return "music";
        case Switch::Haptics:
            break;
    }
    return "haptics";
}

bool FeedbackSettings::Read(const eng::PrefsStore& store, Switch s) {
    // An absent key gives the default 1, so it reads as on; a stored 0 is off and other ints are
    // on.
    return store.GetInt(KeyOf(s), 1) != 0;
}

void FeedbackSettings::Set(Switch s, bool on) {
    // Setting the value already held neither writes nor publishes.
    if (IsOn(s) == on) return;
    // A store that cannot write keeps the value in memory and retries later: the switch
    // still applies now.
    Prefs().SetInt(KeyOf(s), on ? 1 : 0);
    // Published last because listeners read the switch again through IsOn.
    onChanged_.Publish(s);
}
