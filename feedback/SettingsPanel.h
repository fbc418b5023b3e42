#pragma once
// The settings panel behind the HUD's pause button: the sound, music and haptics switches
// (each button shows its state and flips it, applied and saved at once), "Reset progress"
// with a confirmation step, and Close. While it is open the game is paused: the board's taps
// are held (TapGate "settings"), game time stands still and the sound is paused (GamePause
// "settings"). A confirmed reset forgets the progress (ProgressReset.h), closes the panel and
// loads the level again, which then starts at stage 1.
//
// The component sits on an always-active node of the level's UI; the panel node under it
// stays inactive until opened. Every reference is set in the scene; a missing one leaves its
// part out.

#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

class SettingsPanel : public eng::Component {
public:
    /// The name this panel holds the taps and the pause under.
    static constexpr const char* kHolder = "settings";

    /// Wires the buttons and hides the panel.
    void Awake() override;
    /// Escape (the phone's back gesture) steps back: out of the reset's question, else out of
    /// the panel. Not while something else also covers the board (a full-screen ad over the
    /// panel): that press is the ad's.
    void Update() override;
    /// A panel that goes while open (a reload) lets go of the taps and the pause.
    void OnDestroy() override;

    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    /// Whether the reset's confirmation is on show.
    bool IsConfirming() const;

    /// The reset button: asks for the confirmation.
    void AskReset();
    /// The confirmation's yes: forgets the progress, closes and reloads the level.
    void ConfirmReset();
    /// The confirmation's no: back to the panel, nothing changed.
    void CancelReset();

    static void DeclareFields(eng::FieldList<SettingsPanel>& f);

private:
    /// Each switch's button shows its state: "Sound: On" / "Sound: Off" and a dimmer colour.
    void ShowSwitches();

    eng::Handle<eng::Button> _openButton;
    eng::Handle<eng::SceneNode> _panel;
    eng::Handle<eng::Button> _closeButton;
    eng::Handle<eng::Button> _soundButton, _musicButton, _hapticsButton;
    eng::Handle<eng::TextLabel> _soundLabel, _musicLabel, _hapticsLabel;
    eng::Handle<eng::Button> _resetButton;
    eng::Handle<eng::SceneNode> _confirm;
    eng::Handle<eng::Button> _confirmButton, _cancelButton;
    eng::ColorRGBA _onColor{0.22f, 0.7f, 0.35f, 1};
    eng::ColorRGBA _offColor{0.62f, 0.6f, 0.58f, 1};

    bool open_ = false;
};
