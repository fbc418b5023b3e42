/*
 * Runs the settings panel: opening it, flipping the three switches, and resetting progress after a
 * confirmation. Awake wires the buttons to small actions. Open and Close are a pair around two
 * holds under the same name, one on the tap gate and one on the game pause, and open_ keeps them
 * balanced. A click on a switch does not touch the labels itself: it changes FeedbackSettings,
 * whose event brings the panel to ShowSwitches.
 */
#include "feedback/SettingsPanel.h"

#include <string>

#include "feedback/FeedbackSettings.h"
#include "feedback/GamePause.h"
#include "feedback/ProgressReset.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "puzzle/TapGate.h"

using Switch = FeedbackSettings::Switch;

namespace {
// Adds a click action to a button, or does nothing when the button is unset. The action is a plain
// function pointer, so it cannot capture; the panel reaches it through a handle checked at each
// click, which makes a click after the panel is gone harmless.
void OnClick(const eng::Handle<eng::Button>& button, eng::Handle<SettingsPanel> panel,
             void (*action)(SettingsPanel&)) {
    if (eng::Button* b = button.TryGet())
        b->AddListener([panel, action] {
            if (SettingsPanel* p = panel.TryGet()) action(*p);
        });
}

void FlipSwitch(Switch s) {
    if (FeedbackSettings* settings = FeedbackSettings::I()) settings->Flip(s);
}

// The store the switches live in, so a store set through SetPrefsStore is also the one a reset
// works on.
eng::PrefsStore& ProgressStore() {
    FeedbackSettings* settings = FeedbackSettings::I();
    return settings ? settings->Prefs() : eng::PrefsStore::Default();
}
}  // namespace

void SettingsPanel::Awake() {
    eng::Handle<SettingsPanel> self(this);
    OnClick(_openButton, self, [](SettingsPanel& p) { p.Open(); });
    OnClick(_closeButton, self, [](SettingsPanel& p) { p.Close(); });
    OnClick(_soundButton, self, [](SettingsPanel&) { FlipSwitch(Switch::Sound); });
    OnClick(_musicButton, self, [](SettingsPanel&) { FlipSwitch(Switch::Music); });
    OnClick(_hapticsButton, self, [](SettingsPanel&) { FlipSwitch(Switch::Haptics); });
    OnClick(_resetButton, self, [](SettingsPanel& p) { p.AskReset(); });
    OnClick(_confirmButton, self, [](SettingsPanel& p) { p.ConfirmReset(); });
    OnClick(_cancelButton, self, [](SettingsPanel& p) { p.CancelReset(); });
    // Also catches switches changed from elsewhere, not just by this panel's buttons.
    if (FeedbackSettings* settings = FeedbackSettings::I())
        settings->OnChanged().Subscribe(*this, [this] { ShowSwitches(); });
    if (eng::SceneNode* panel = _panel.TryGet()) panel->SetActive(false);
}

// Escape goes back one step: with the confirmation showing it drops that, and a second press
// closes the panel.
void SettingsPanel::Update() {
    if (!open_ || !GetWorld().GetInput().GetKeyDown(eng::Key::Escape)) return;
    auto* gate = Brisk::SortPuzzle::TapGate::I();
    // When something else holds the tap gate as well, Escape is left to it and the panel stays as
    // it is.
    if (gate && !gate->HeldOnlyBy(kHolder)) return;
    if (IsConfirming())
        CancelReset();
    else
        Close();
}

// A panel destroyed while open must let go of its holds: GamePause outlives the level, and a hold
// left behind would keep game time at 0.
void SettingsPanel::OnDestroy() {
    if (open_) Close();
}

void SettingsPanel::Open() {
    // Makes a second call harmless, as the matching test in Close does for closing.
    if (open_) return;
    open_ = true;
    // Close leaves the confirmation as it was, so it is hidden here; otherwise the panel could
    // reopen on an old question.
    if (eng::SceneNode* confirm = _confirm.TryGet()) confirm->SetActive(false);
    // The labels are refreshed before the panel shows, so it does not appear with outdated states.
    ShowSwitches();
    if (eng::SceneNode* panel = _panel.TryGet()) panel->SetActive(true);
    if (auto* gate = Brisk::SortPuzzle::TapGate::I()) gate->Hold(kHolder);
    if (GamePause* pause = GamePause::I()) pause->Hold(kHolder);
}

void SettingsPanel::Close() {
    if (!open_) return;
    open_ = false;
    // The panel may go with its scene: its nodes are then gone, the holds must still end.
    if (eng::SceneNode* panel = _panel.TryGet()) panel->SetActive(false);
    if (auto* gate = Brisk::SortPuzzle::TapGate::I()) gate->Release(kHolder);
    if (GamePause* pause = GamePause::I()) pause->Release(kHolder);
}

// open_ is part of the test because the confirmation's own active flag can still be set after
// Close has hidden the panel around it.
bool SettingsPanel::IsConfirming() const {
    eng::SceneNode* confirm = _confirm.TryGet();
    return open_ && confirm && confirm->ActiveSelf();
}

void SettingsPanel::AskReset() {
    if (eng::SceneNode* confirm = _confirm.TryGet()) confirm->SetActive(true);
}

void SettingsPanel::CancelReset() {
    if (eng::SceneNode* confirm = _confirm.TryGet()) confirm->SetActive(false);
}

void SettingsPanel::ConfirmReset() {
    // Only a reset the player confirmed: the yes button is reachable only on the
    // confirmation, and a call without it on show does nothing.
    if (!IsConfirming()) return;
    // The result is not needed: a store that cannot write still holds the reset in memory, and the
    // reload below goes ahead either way.
    ResetProgress(ProgressStore());
    // Closing before the reload ends the pause, so the scene is not loaded with the time scale at
    // 0.
    Close();
    eng::World& world = GetWorld();
    world.LoadScene(world.ActiveSceneName());
}

// Redraws all three rows from the settings. With Music stored as 0, its label reads "Music: Off"
// and its button takes _offColor.
void SettingsPanel::ShowSwitches() {
    // The handles are held by reference to the panel's own fields, so a Row is meant to live no
    // longer than this call.
    struct Row {
        Switch s;
        const char* title;
        const eng::Handle<eng::Button>& button;
        const eng::Handle<eng::TextLabel>& label;
    };
    const Row rows[] = {{Switch::Sound, "Sound", _soundButton, _soundLabel},
                        {Switch::Music, "Music", _musicButton, _musicLabel},
                        {Switch::Haptics, "Haptics", _hapticsButton, _hapticsLabel}};
    FeedbackSettings* settings = FeedbackSettings::I();
    for (const Row& row : rows) {
        // Without settings a switch shows as on, which agrees with how FeedbackPlayer treats that
        // case.
        const bool on = !settings || settings->IsOn(row.s);
        if (eng::TextLabel* label = row.label.TryGet())
            label->text = std::string(row.title) + (on ? ": On" : ": Off");
        // Label and button are handled separately, so a row that lacks one still updates the
        // other.
        if (eng::Button* button = row.button.TryGet())
            if (auto* image = button->Node().GetComponent<eng::Image>())
                image->color = on ? _onColor : _offColor;
    }
}

// The strings tie scene data to the members. An unset reference just disables its part, since each
// use goes through TryGet.
void SettingsPanel::DeclareFields(eng::FieldList<SettingsPanel>& f) {
    f.Add("_openButton", &SettingsPanel::_openButton);
    f.Add("_panel", &SettingsPanel::_panel);
    f.Add("_closeButton", &SettingsPanel::_closeButton);
    f.Add("_soundButton", &SettingsPanel::_soundButton);
    f.Add("_musicButton", &SettingsPanel::_musicButton);
    f.Add("_hapticsButton", &SettingsPanel::_hapticsButton);
    f.Add("_soundLabel", &SettingsPanel::_soundLabel);
    f.Add("_musicLabel", &SettingsPanel::_musicLabel);
    f.Add("_hapticsLabel", &SettingsPanel::_hapticsLabel);
    f.Add("_resetButton", &SettingsPanel::_resetButton);
    f.Add("_confirm", &SettingsPanel::_confirm);
    f.Add("_confirmButton", &SettingsPanel::_confirmButton);
    f.Add("_cancelButton", &SettingsPanel::_cancelButton);
    f.Add("_onColor", &SettingsPanel::_onColor);
    f.Add("_offColor", &SettingsPanel::_offColor);
}
