// The level's sound, music and haptics under the player's switches and the pause, and the
// settings panel that holds them: the real "Ingame" scene in a headless session, driven by
// clicks and taps in simulated frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feedback/FeedbackPlayer.h"
#include "feedback/FeedbackSettings.h"
#include "feedback/GamePause.h"
#include "feedback/SettingsPanel.h"
#include "framework/GlobalAudioPath.h"
#include "framework/GlobalPlayerPrefKey.h"
#include "framework/VibratorFactory.h"
#include "framework/ZKAudioManager.h"
#include "framework/ZKGameManager.h"
#include "harness/PlayScript.h"
#include "platform/audio/SoundClip.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiService.h"
#include "puzzle/TapGate.h"
#include "puzzle/assist/HintControl.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/MemoryPrefsStorage.h"

using Switch = FeedbackSettings::Switch;
using testsupport::BoardOf;

namespace {

/// Counts the pulses that reach the vibrator, by kind.
struct PulseLog {
    // Kept apart from the vibrator, so a test can still read the counts whatever becomes of the
    // vibrator object that raised them.
    int heavy = 0, medium = 0, selection = 0;
    int Total() const { return heavy + medium + selection; }
};

class CountingVibrator : public IVibrate {
public:
    explicit CountingVibrator(std::shared_ptr<PulseLog> log) : log_(std::move(log)) {}
    void Initialize() override {}
    // A kind that is neither Heavy nor Medium falls through to the selection counter, so Total()
    // includes each call made here.
    void Vibrate(VibrateType t) override {
        (t == VibrateType::Heavy    ? log_->heavy
         : t == VibrateType::Medium ? log_->medium
                                    : log_->selection)++;
    }
    void Release() override {}

private:
    std::shared_ptr<PulseLog> log_;
};

// Runs the level with two things replaced: the vibrator, which becomes a counter, and the saved
// preferences, which live in memory. The vibrator's maker is set before a level exists; the
// preferences are put in place by StartLevel, once the managers are there to take them.
class Feedback : public testsupport::IngameLevel {
protected:
    void SetUp() override {
        // The lambda captures this copy of the shared pointer and not the fixture, so the log
        // stays alive as long as the maker or a vibrator holds it.
        auto log = pulses_;
        VibratorFactory::SetMaker([log] { return std::make_unique<CountingVibrator>(log); });
    }
    void TearDown() override {
        session_.reset();  // the level's managers use prefs_ until they go
        // The maker is static state of the factory. Clearing it keeps the next test from getting
        // vibrators that write to this test's log.
        VibratorFactory::SetMaker({});
    }

    /// Loads the two-jar level (jar 1 ends in a 2, jar 2 in a 1, jar 3 empty) with the test's
    /// own store under the switches and the stage.
    void StartLevel() {
        // The level has to start first, since the two calls below reach their managers through
        // I(). Moving the 2 to jar 3 leaves 1, 1, 1 in jar 1, and the 1 from jar 2 then completes
        // it: two moves give one plain and one finishing landing.
        Start(BoardOf({{1, 1, 1, 2}, {2, 2, 2, 1}, {}}));
        FeedbackSettings::I()->SetPrefsStore(&prefs_);
        ZKGameManager::I()->SetPrefsStore(&prefs_);
    }
    eng::AudioChannel& Se() { return *ZKAudioManager::I()->SESource(); }
    eng::AudioChannel& Bgm() { return *ZKAudioManager::I()->BgmSource(); }
    // Names the clip the effect channel holds, which may have ended already; IsPlaying() tells
    // whether it sounds. The channel holds one clip, so a test must ask before the next effect
    // replaces it.
    std::string SeClip() { return Se().Clip() ? Se().Clip()->Name() : ""; }
    int Played(const char* name) {
        // Looks the name up with find, so that asking about a sound adds no entry to the counts.
        auto& counts = FeedbackPlayer::I()->SoundCounts();
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
    std::string LabelText(const char* node) {
        auto* button = session_->World().Service<eng::UiService>().FindButton(node);
        // An unknown button gives an empty text, but a button that is found must have a text label
        // on or under its node.
        return button ? button->Node().GetComponentInChildren<eng::TextLabel>()->text : "";
    }
    // Dereferences the search result straight away, so a level with a settings panel must be
    // loaded. After a reload it finds the new panel, which is why tests call it again and keep no
    // reference.
    SettingsPanel& Panel() { return *World().FindFirstObjectOfType<SettingsPanel>(); }

    // The saved bytes live in this cell, not in the store. A test builds a second store over the
    // same cell to see what was really written. It is declared above prefs_, whose initializer
    // uses it.
    std::shared_ptr<testsupport::MemoryPrefsStorage::Cell> cell_ =
        std::make_shared<testsupport::MemoryPrefsStorage::Cell>();
    eng::PrefsStore prefs_{std::make_unique<testsupport::MemoryPrefsStorage>(cell_)};
    std::shared_ptr<PulseLog> pulses_ = std::make_shared<PulseLog>();
};

}  // namespace

TEST_F(Feedback, EverySoundTheGameNamesIsShipped) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    for (const char* name : {GlobalAudioPath::SE::COMMONBTN, GlobalAudioPath::SE::PIECE_LIFT,
                             GlobalAudioPath::SE::PIECE_DROP, GlobalAudioPath::SE::PIECE_LAND,
                             GlobalAudioPath::SE::JAR_FINISHED, GlobalAudioPath::SE::COIN,
                             GlobalAudioPath::SE::ORDER_SUCCESS, GlobalAudioPath::SE::ORDER_FAIL}) {
        auto clip = eng::SoundClip::Load(store, std::string("SE/") + name);
        ASSERT_NE(clip, nullptr) << name;
        // The lower bound catches a clip that loads but is practically empty. Lengths are in
        // seconds.
        EXPECT_GT(clip->Length(), 0.02) << name;
        EXPECT_LT(clip->Length(), 0.65) << name << ": long effects get cut by the next one";
    }
}

TEST_F(Feedback, MovesSoundAndLandingsPulseWhileTheSwitchesAreOn) {
    StartLevel();
    EXPECT_TRUE(Bgm().IsPlaying()) << "the music starts with the level";
    EXPECT_EQ(Bgm().Clip()->Name(), GlobalAudioPath::BGM::HOME);
    EXPECT_TRUE(Bgm().Loop());

    Tap(1);  // lifts the 2
    EXPECT_EQ(SeClip(), GlobalAudioPath::SE::PIECE_LIFT);
    EXPECT_TRUE(Se().IsPlaying());
    // Lets ten frames pass between the two taps of a move, so that the second tap doesn't come in
    // the frame of the first.
    session_->Run(10);
    Tap(3);  // drops it into the empty jar
    EXPECT_EQ(SeClip(), GlobalAudioPath::SE::PIECE_DROP);
    RunSeconds(3);  // a flight to a jar of the other end of the row takes 2.5 s
    EXPECT_EQ(Played(GlobalAudioPath::SE::PIECE_LAND), 1);
    EXPECT_EQ(pulses_->selection, 1) << "a landing ticks";

    Tap(2);  // lifts the 1 ...
    session_->Run(10);
    Tap(1);  // ... onto the three 1s: the jar is finished when it lands
    RunSeconds(3);
    EXPECT_EQ(Played(GlobalAudioPath::SE::JAR_FINISHED), 1);
    EXPECT_EQ(Played(GlobalAudioPath::SE::PIECE_LAND), 1)
        << "the finishing landing is no plain one";
    // The first landing gave a selection tick, this one a heavy pulse: a finished jar is told
    // apart by haptics as well as by sound.
    EXPECT_EQ(pulses_->heavy, 1);
    RunSeconds(4);  // the jar reaches the balloon, the customer reacts, the coin arrives
    EXPECT_EQ(Played(GlobalAudioPath::SE::COIN), 1);
    auto judged = Events("orderJudged");
    ASSERT_EQ(judged.size(), 1u);
    // Whether the finished jar meets an order depends on the customer, so the expected sounds
    // follow the recorded event. A typeId of 0 expects neither sound; another typeId expects
    // exactly one of the two, picked by success.
    const bool hadOrder = judged[0]["typeId"] != 0, served = judged[0]["success"];
    EXPECT_EQ(Played(GlobalAudioPath::SE::ORDER_SUCCESS), hadOrder && served ? 1 : 0);
    EXPECT_EQ(Played(GlobalAudioPath::SE::ORDER_FAIL), hadOrder && !served ? 1 : 0);
}

TEST_F(Feedback, SwitchesAreSavedAtOnceAndSilenceSoundMusicAndHaptics) {
    StartLevel();
    Click("Settings");
    ASSERT_TRUE(Panel().IsOpen());
    EXPECT_EQ(LabelText("Sound"), "Sound: On");
    Click("Sound");
    Click("Haptics");
    EXPECT_EQ(LabelText("Sound"), "Sound: Off");
    EXPECT_EQ(LabelText("Haptics"), "Haptics: Off");
    EXPECT_EQ(LabelText("Music"), "Music: On");
    {
        // What the next launch reads: a second store over the same saved bytes.
        eng::PrefsStore next(std::make_unique<testsupport::MemoryPrefsStorage>(cell_));
        // The test asks for no save itself, so an "off" seen here was written by the click on the
        // switch.
        EXPECT_FALSE(FeedbackSettings::Read(next, Switch::Sound));
        EXPECT_FALSE(FeedbackSettings::Read(next, Switch::Haptics));
        EXPECT_TRUE(FeedbackSettings::Read(next, Switch::Music)) << "untouched: on when absent";
        // Reading a switch that was never touched must not store its default.
        EXPECT_FALSE(next.HasKey(GlobalPlayerPrefKey::MusicOn));
    }
    Click("Music");
    EXPECT_FALSE(Bgm().IsPlaying()) << "music off stops the music at once, paused or not";
    Click("SettingsClose");
    ASSERT_FALSE(Panel().IsOpen());
    EXPECT_FALSE(Bgm().IsPlaying()) << "closing the panel does not bring it back";

    // Taken after the panel is closed and used as a baseline, so the check below doesn't depend on
    // how many of the earlier clicks were counted.
    const int clicksBefore = Played(GlobalAudioPath::SE::COMMONBTN);
    Tap(1);
    session_->Run(10);
    Tap(3);
    RunSeconds(3);
    Click("Hint");
    // Proves that the move was really played. Without it the silence checked below could simply
    // mean that the taps did nothing.
    EXPECT_EQ(Events("landing").size(), 1u);
    // Asks for the entry itself and not for a count of 0: a sound that was switched off must leave
    // no trace in the counts.
    EXPECT_TRUE(FeedbackPlayer::I()->SoundCounts().count(GlobalAudioPath::SE::PIECE_LIFT) == 0);
    EXPECT_EQ(Played(GlobalAudioPath::SE::COMMONBTN), clicksBefore);
    EXPECT_FALSE(Se().IsPlaying());
    EXPECT_EQ(pulses_->Total(), 0);

    // Back on: sound, music and haptics follow at once.
    Click("Settings");
    Click("Sound");
    Click("Music");
    Click("Haptics");
    Click("SettingsClose");
    EXPECT_TRUE(Bgm().IsPlaying());
    // The first move was made in silence, so jar 1 now holds three 1s and this move finishes it.
    // The total was 0 before, so the heavy pulse counted below comes from this landing.
    Tap(2);
    EXPECT_EQ(SeClip(), GlobalAudioPath::SE::PIECE_LIFT);
    session_->Run(10);
    Tap(1);
    RunSeconds(3);
    EXPECT_EQ(pulses_->heavy, 1);
}

TEST_F(Feedback, SoundOffCutsTheEffectThatPlays) {
    StartLevel();
    Tap(1);
    ASSERT_TRUE(Se().IsPlaying());
    // Set directly and not through the panel, because opening the panel pauses the sound and would
    // hide whether the switch itself cut it.
    FeedbackSettings::I()->Set(Switch::Sound, false);
    EXPECT_FALSE(Se().IsPlaying());
}

TEST_F(Feedback, TheApplicationsPauseStopsTimeAndSoundWhereTheyAre) {
    StartLevel();
    Tap(1);  // the lift's sound plays, the piece rises
    ASSERT_TRUE(Se().IsPlaying());
    // Three frames bring the lift under way without finishing it, so the position noted below is
    // one the candy would leave again if time went on.
    session_->Run(3);
    // Index 3 is the fourth candy of the board's list, the 2 on top of jar 1.
    PieceView& lifted = *Root().Pieces[3];
    const eng::Vec3 at = lifted.Node().Position();
    const double gameTime = World().GetTime().time;
    const double musicAt = Bgm().Position();
    const double effectAt = Se().Position();

    World().SetApplicationPaused(true);  // the window in the background, a hidden tab
    session_->Run(120);
    EXPECT_TRUE(GamePause::GamePaused());
    // Exact equality is meant here and below: a paused clock and a paused channel must not advance
    // by even one of the 120 frames.
    EXPECT_EQ(World().GetTime().time, gameTime) << "game time stands still";
    EXPECT_EQ(lifted.Node().Position(), at) << "and so does the lift";
    EXPECT_TRUE(Bgm().IsPaused());
    EXPECT_TRUE(Se().IsPaused());
    EXPECT_EQ(Bgm().Position(), musicAt);
    EXPECT_EQ(Se().Position(), effectAt);
    // A refused sound answers false, and it must not touch the channel either: the clip checked
    // below is still that of the lift.
    EXPECT_FALSE(FeedbackPlayer::I()->PlaySound(GlobalAudioPath::SE::COIN))
        << "nothing new plays while paused";
    EXPECT_FALSE(FeedbackPlayer::I()->Pulse(VibrateType::Heavy));
    EXPECT_EQ(SeClip(), GlobalAudioPath::SE::PIECE_LIFT);

    World().SetApplicationPaused(false);
    // Lifting the pause moves nothing by itself; game time grows with the next frame.
    session_->Step();
    EXPECT_FALSE(GamePause::GamePaused());
    EXPECT_GT(World().GetTime().time, gameTime);
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_TRUE(Se().IsPlaying()) << "the effect goes on from where it was";
    EXPECT_GE(Bgm().Position(), musicAt);
    // One frame is about 0.017 s, well under the bound. Music that had run on through the 120
    // paused frames would be about 2 s ahead.
    EXPECT_LT(Bgm().Position(), musicAt + 0.1);
    session_->Run(60);
    EXPECT_NE(lifted.Node().Position(), at);
}

TEST_F(Feedback, TheOpenPanelHoldsTheBoardsTapsTimeAndSound) {
    StartLevel();
    Tap(1);  // a move to take back: jar 1's top candy into the empty jar 3
    Tap(3);
    session_->Run(60);
    // Stack() counts from 0, so this is jar 3. The candy in it is what U could take back; with no
    // move made, the check on U further down would prove nothing.
    ASSERT_EQ(Presenter().RulesBoard().Stack(2).size(), 1u);
    Click("Settings");
    // The panel takes two separate holds under one name: the gate stops the taps, the pause stops
    // time and sound. Both have to go again when it closes.
    EXPECT_TRUE(Brisk::SortPuzzle::TapGate::I()->HeldBy(SettingsPanel::kHolder));
    EXPECT_TRUE(GamePause::I()->HeldBy(SettingsPanel::kHolder));
    EXPECT_TRUE(Bgm().IsPaused());
    const double gameTime = World().GetTime().time;
    // Jar 14 stands beside the panel's buttons: the touch reaches no button and no jar.
    Tap(14);
    session_->Run(60);
    // The one lift is that of Tap(1) before the panel opened.
    EXPECT_EQ(Events("lift").size(), 1u) << "the board under the panel takes no tap";
    // Nor a key: U takes nothing back, H asks for no hint.
    Key(eng::Key::U);
    Key(eng::Key::H);
    session_->Run(30);
    // An undo would have left jar 3 empty.
    EXPECT_EQ(Presenter().RulesBoard().Stack(2).size(), 1u);
    EXPECT_FALSE(World().FindFirstObjectOfType<Brisk::SortPuzzle::HintControl>()->Shown());
    // The touch beside the buttons must not have flipped a switch either.
    for (Switch s : FeedbackSettings::kAll) EXPECT_TRUE(FeedbackSettings::I()->IsOn(s));
    EXPECT_EQ(World().GetTime().time, gameTime);

    // The application's pause and the panel's overlap: time comes back only when both end.
    World().SetApplicationPaused(true);
    // The click still works while the application is paused. It ends the panel's hold alone, so
    // time stays where it was until the application's pause ends too.
    Click("SettingsClose");
    EXPECT_TRUE(GamePause::GamePaused());
    EXPECT_EQ(World().GetTime().time, gameTime);
    World().SetApplicationPaused(false);
    session_->Step();
    EXPECT_FALSE(Brisk::SortPuzzle::TapGate::I()->Held());
    EXPECT_GT(World().GetTime().time, gameTime);
    EXPECT_TRUE(Bgm().IsPlaying());
    Tap(1);
    // One lift from before the panel and one from now: the board takes taps again.
    EXPECT_EQ(Events("lift").size(), 2u);
}

TEST_F(Feedback, EscapeStepsBackOutOfTheQuestionThenThePanel) {
    StartLevel();
    auto* gate = Brisk::SortPuzzle::TapGate::I();
    // Kept as a bare address, to tell by comparison whether the level was loaded again.
    auto* presenter = &Presenter();
    Click("Settings");
    Click("ResetProgress");
    Key(eng::Key::Escape);
    EXPECT_FALSE(Panel().IsConfirming()) << "the first press answers the question with no";
    EXPECT_TRUE(Panel().IsOpen());
    // A reload would take effect at the start of the next frame, so the comparison below means
    // something only after this step.
    session_->Step();
    EXPECT_EQ(&Presenter(), presenter) << "no reset, no reload";

    // A full-screen ad over the panel takes the press; the panel stays.
    gate->Hold("ad");
    Key(eng::Key::Escape);
    EXPECT_TRUE(Panel().IsOpen());
    gate->Release("ad");

    Key(eng::Key::Escape);
    EXPECT_FALSE(Panel().IsOpen());
    // True only once the panel has given back its hold as well; "ad" was released above.
    EXPECT_FALSE(gate->Held());
    EXPECT_FALSE(GamePause::GamePaused());
    Key(eng::Key::Escape);  // nothing open: nothing happens
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(Feedback, ResetProgressNeedsTheConfirmationAndKeepsTheSettings) {
    StartLevel();
    prefs_.SetInt(GlobalPlayerPrefKey::CurrentStageNum, 5);
    prefs_.SetInt(GlobalPlayerPrefKey::TotalCoins, 40);
    // Stars are stored for stages 1 and 4 with nothing between them, so a reset that stopped at
    // the first absent stage would leave "Stars.4" behind and fail below.
    prefs_.SetInt("Stars.1", 3);
    prefs_.SetInt("Stars.4", 2);
    // Two switches are set to off because an absent switch reads as on: if the reset wiped them
    // too, they would come back as on and the last checks would notice.
    FeedbackSettings::I()->Set(Switch::Music, false);
    FeedbackSettings::I()->Set(Switch::Haptics, false);
    auto* presenter = &Presenter();

    Click("Settings");
    // The button can't be clicked before the question is shown, and the session reports that by
    // throwing.
    EXPECT_THROW(Click("ResetYes"), SessionError) << "no yes before the question";
    Click("ResetProgress");
    EXPECT_TRUE(Panel().IsConfirming());
    EXPECT_EQ(ZKGameManager::I()->CurrentStageNum(), 5) << "asking deletes nothing";
    Click("ResetNo");
    EXPECT_FALSE(Panel().IsConfirming());
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_EQ(ZKGameManager::I()->CurrentStageNum(), 5);
    EXPECT_TRUE(prefs_.HasKey("Stars.4"));

    Click("ResetProgress");
    Click("ResetYes");
    session_->Step();  // the reload takes effect at the start of the next frame
    EXPECT_NE(&Presenter(), presenter) << "the level was loaded again";
    EXPECT_EQ(ZKGameManager::I()->CurrentStageNum(), 1);
    // The panel was open with its holds taken when the reload came. None of them may survive into
    // the new level, or it would start frozen and deaf to taps.
    EXPECT_FALSE(Brisk::SortPuzzle::TapGate::TapsHeld());
    EXPECT_FALSE(GamePause::GamePaused());
    EXPECT_FALSE(Panel().IsOpen());

    // Reads through a fresh store over the same bytes, so the checks cover what was saved and not
    // what prefs_ may remember.
    eng::PrefsStore next(std::make_unique<testsupport::MemoryPrefsStorage>(cell_));
    for (const char* gone : {GlobalPlayerPrefKey::CurrentStageNum, GlobalPlayerPrefKey::TotalCoins,
                             "Stars.1", "Stars.4"})
        EXPECT_FALSE(next.HasKey(gone)) << gone;
    EXPECT_FALSE(FeedbackSettings::Read(next, Switch::Music));
    EXPECT_FALSE(FeedbackSettings::Read(next, Switch::Haptics));
    EXPECT_TRUE(FeedbackSettings::Read(next, Switch::Sound));
}

TEST_F(Feedback, TheReportShowsTheSwitchesAndWhatPlayed) {
    StartLevel();
    Tap(1);
    session_->Run(10);
    Tap(3);
    RunSeconds(3);
    // Switched off after the landing, so the report has to show both the switch as it is now and
    // the pulse given while it was still on.
    FeedbackSettings::I()->Set(Switch::Haptics, false);
    Click("Settings");
    const nlohmann::json r = session_->Recorder().Report();
    EXPECT_EQ(r["settings"],
              (nlohmann::json{{"sound", true}, {"music", true}, {"haptics", false}}));
    const nlohmann::json& f = r["feedback"];
    // The whole object is compared, so a sound too many fails as well as one too few.
    EXPECT_EQ(f["sounds"],
              (nlohmann::json{{"piece_lift", 1}, {"piece_drop", 1}, {"piece_land", 1}}))
        << "the click that opened the panel paused first: it is not counted";
    EXPECT_EQ(f["pulses"], (nlohmann::json{{"selection", 1}}));
    EXPECT_EQ(f["paused"], true);
    EXPECT_EQ(f["musicPlaying"], false) << "paused music is not playing";
}

TEST_F(Feedback, AScriptSendsTheGameToTheBackgroundAndBack) {
    StartLevel();
    std::string error;
    auto script = ParsePlayScript(
        R"([{"frame": 10, "background": true}, {"frame": 70, "background": false}])", error);
    ASSERT_TRUE(script) << error;
    // The stops are frame numbers of the script and not lengths: 40 lies inside the pause of
    // frames 10 to 70, 69 just before its end and 80 after it.
    session_->Play(*script, 40);
    const double pausedAt = World().GetTime().time;
    nlohmann::json r = session_->Recorder().Report();
    EXPECT_EQ(r["applicationPaused"], true);
    EXPECT_EQ(r["feedback"]["paused"], true);
    EXPECT_EQ(r["feedback"]["musicPlaying"], false);
    session_->Play(*script, 69);
    EXPECT_EQ(World().GetTime().time, pausedAt);
    session_->Play(*script, 80);
    r = session_->Recorder().Report();
    EXPECT_EQ(r["feedback"]["paused"], false);
    EXPECT_EQ(r["feedback"]["musicPlaying"], true);
    EXPECT_GT(World().GetTime().time, pausedAt);
}

TEST_F(Feedback, AGameThatStartsInTheBackgroundStartsPaused) {
    // Built by hand because StartLevel would load the level at once, and here the pause has to
    // come between creating the session and loading the scene.
    session_ = std::make_unique<RecordedSession>(store_, 7, BoardOf({{1, 2}}));
    World().SetApplicationPaused(true);  // a tab opened hidden: no level exists yet
    session_->Load("Ingame");
    session_->Run(30);
    EXPECT_TRUE(GamePause::GamePaused());
    // The 30 frames were stepped, yet the game clock never left zero.
    EXPECT_EQ(World().GetTime().time, 0);
    EXPECT_FALSE(Bgm().IsPlaying());
    World().SetApplicationPaused(false);
    session_->Step();
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_GT(World().GetTime().time, 0);
}
