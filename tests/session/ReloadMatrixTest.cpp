// Reload at every moment: for each sequence of the level (the table below), the level is
// reloaded at every few frames of it; after each reload, once the new level is idle, every
// live count (nodes, components, tweens, task blocks, waiting tasks) must be what the fresh
// level gives, no sequence may fail but by touching what the reload destroyed, and a tap
// must work on the new board. The sanitizers of the test build watch each reload too.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "feedback/GamePause.h"
#include "harness/SoakBot.h"
#include "monetization/AdService.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/LocalAdOverlay.h"
#include "puzzle/GlobalInspector.h"
#include "puzzle/TapGate.h"
#include "session/HeadlessSession.h"
#include "tests/support/IngameLevel.h"
#include "tests/support/ScopedEnv.h"

using Brisk::SortPuzzle::GlobalInspector;
using Brisk::SortPuzzle::TapGate;
using testsupport::BoardOf;

namespace {

constexpr int kStep = 6;  // frames between two reload points
constexpr int kIdleForBaseline = 10 * 60;

class ReloadMatrix;

struct Sequence {
    const char* name;
    std::optional<Deal> deal;  ///< unset: the random deal
    bool fastPieces;           ///< pieces fly at 40 units a second, so drops land in a frame
    /// From the idle, unstarted level to the sequence's first frame.
    std::function<void(ReloadMatrix&)> begin;
    int frames;  ///< how long it lasts, frames
    /// After the reload, before the checks: what the player does to get the board back.
    std::function<void(ReloadMatrix&)> afterReload = {};
};

class ReloadMatrix : public testsupport::IngameLevel,
                     public ::testing::WithParamInterface<Sequence> {
public:
    /// Lifts from `from` and drops on `to` (jars from 1).
    void Move(int from, int to) {
        Tap(from);
        Tap(to);
    }
    void Run(int frames) { session_->Run(frames); }
    void PressKey(eng::Key k) { Key(k); }
    void ClickButton(const std::string& name) { Click(name); }
    bool NodeShown(const char* name) {
        eng::SceneNode* node = World().ActiveScene().Find(name);
        return node && node->ActiveInHierarchy();
    }
    /// An interstitial through the game's ad service, on screen from the next frame; the taps
    /// are held while it shows, as the level flow does.
    void ShowInterstitial() {
        if (!ads_) {
            AdService::Rules rules;
            rules.showInterstitialRate = 1;
            ads_ = std::make_unique<AdService>(rules);
            ads_->LoadAdOnBoot();
        }
        // The SDK starts and loads the ad a second or two after the first request; a shown
        // interstitial loads the next one the same way.
        for (int tries = 0; tries < 20 && !AdCardShows(); ++tries) {
            TapGate::I()->Hold("ad");
            ads_->ShowFullScreenAd([] { TapGate::I()->Release("ad"); },
                                   [] { TapGate::I()->Release("ad"); });
            if (!AdCardShows()) Run(15);
        }
        ASSERT_TRUE(AdCardShows());
        EXPECT_TRUE(TapGate::I()->Held());
    }
    bool AdCardShows() {
        auto* sdk = World().Service<eng::AdMediationService>().Local();
        return sdk && sdk->Overlay().FullScreenVisible();
    }
    void CloseAdCard() {
        ScriptEvent close;
        close.kind = ScriptEvent::Kind::Button;
        close.frame = static_cast<int>(FrameCount() + 1);
        close.button = eng::LocalAdOverlay::kCloseButton;
        session_->Inject(close);
        Run(3);
    }

protected:
    void StartLevel(const Sequence& s) {
        Start(s.deal, 7);
        if (s.fastPieces) {
            auto speed = [] {
                GlobalInspector::I()->MovePieceSpeed = 40;
                GlobalInspector::I()->PickOrPutPieceSpeed = 40;
            };
            speed();
            World().AddSceneLoadedListener([speed](eng::Scene&) { speed(); });
        }
    }
    /// Steps until every count is the fresh level's; returns the frames that took, or -1.
    int Settle(const EngineCounts& fresh) {
        for (int waited = 0; waited <= SoakBot::kMaxSettleFrames; ++waited) {
            if (EngineCounts::Of(World()).SameAs(fresh)) return waited;
            session_->Step();
            const std::string fault = SoakBot::CheckBoard(World());
            if (!fault.empty()) {
                ADD_FAILURE() << fault;
                return -1;
            }
        }
        return -1;
    }
    /// A tap on the new board lifts the top piece of a jar that has one, a second puts it back.
    void ExpectATapWorks() {
        int jar = 0;
        for (int n = 1; n <= static_cast<int>(Root().Containers.size()) && !jar; ++n)
            if (!Presenter().RulesBoard().IsEmpty(n - 1)) jar = n;
        ASSERT_GT(jar, 0);
        Tap(jar);
        ASSERT_TRUE(Presenter().Model()->IsPicking()) << "a tap after the reload lifts";
        EXPECT_EQ(Presenter().RulesBoard().LiftedFrom(), jar - 1);
        Tap(jar);
        EXPECT_FALSE(Presenter().Model()->IsPicking());
        Run(90);
        EXPECT_EQ(SoakBot::CheckBoard(World()), "");
    }

    std::unique_ptr<AdService> ads_;  // lives across reloads, as the game's would
};

// Old sequences cut short by the reload end with the error of the object they touched.
void ExpectOnlyReloadEndings(const eng::TaskErrorCapture& errors) {
    for (const auto& m : errors.Messages())
        EXPECT_NE(m.find("destroyed"), std::string::npos) << "a sequence failed: " << m;
}

const Sequence kSequences[] = {
    // Jar 1 finishes with the wanted type: the closing effect, the flight to the balloon, the
    // cheer, the coin and the queue moving up, 4.5 s in all.
    {"FinishedJarForTheOrder", BoardOf({{3, 3, 3}, {2, 2, 2, 3}}), true,
     [](ReloadMatrix& m) { m.Move(2, 1); }, 270},
    // A jar of the wrong type: the angry customer and the fail mark.
    {"FinishedJarAgainstTheOrder", BoardOf({{5, 5, 5}, {1, 1, 1, 5}}), true,
     [](ReloadMatrix& m) { m.Move(2, 1); }, 240},
    // The closing effect at the level's own piece speeds (3.6 s from the landing).
    {"ClosingEffect", BoardOf({{3, 3, 3}, {2, 2, 2, 3}}), false,
     [](ReloadMatrix& m) { m.Move(2, 1); }, 240},
    // S: the cannon shoots the jars in, then the candies drop into them.
    {"Opening", BoardOf({{1, 2, 1, 2}, {2, 1, 2, 1}, {3, 3, 3}, {3}}), false,
     [](ReloadMatrix& m) { m.PressKey(eng::Key::S); }, 200},
    // The last move: one second to the clear popup, then the popup on screen.
    {"ClearPopup", BoardOf({{1, 1, 1}, {1}}), true, [](ReloadMatrix& m) { m.Move(2, 1); }, 150},
    // The stand-in's full-screen card over the level; after the reload it is still up (it
    // lives above every level) and the player closes it.
    {"InterstitialOnScreen", BoardOf({{1, 2}, {2, 1}, {}}), false,
     [](ReloadMatrix& m) { m.ShowInterstitial(); }, 48,
     [](ReloadMatrix& m) {
         EXPECT_TRUE(m.AdCardShows());
         m.CloseAdCard();
         EXPECT_FALSE(TapGate::I()->Held());
     }},
    // The settings panel open: the game paused and the board held; the reload takes the panel
    // with its level, and with it both holds.
    {"SettingsPanelOpen", BoardOf({{1, 2}, {2, 1}, {}}), false,
     [](ReloadMatrix& m) { m.ClickButton("Settings"); }, 30,
     [](ReloadMatrix& m) {
         // The whole first run ends with the panel still open: the player closes it there.
         if (m.NodeShown("SettingsPanel")) m.ClickButton("SettingsClose");
         EXPECT_FALSE(GamePause::GamePaused());
         EXPECT_FALSE(TapGate::I()->Held());
     }},
    // H on the random board: the search in slices, then the markers.
    {"HintSolving", std::nullopt, false, [](ReloadMatrix& m) { m.PressKey(eng::Key::H); }, 12},
    // A drop across the board and its undo's flight back.
    {"PieceFlightAndUndo", BoardOf({{1, 2}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {3}}),
     false,
     [](ReloadMatrix& m) {
         m.Move(1, 14);
         m.Run(20);
         m.PressKey(eng::Key::U);
     },
     90},
};

}  // namespace

TEST_P(ReloadMatrix, EveryFewFramesTheNextLevelRunsClean) {
    const Sequence& s = GetParam();
    testsupport::ScopedEnv settings("SP_SETTINGS_FILE",
                                    SP_SOURCE_DIR "/docs/qa/ads-demo-settings.json");
    StartLevel(s);
    // One whole run of the sequence first: what it builds once for the rest of the game (the
    // ad overlay) is then part of the fresh level's counts.
    s.begin(*this);
    Run(s.frames + 1);
    if (s.afterReload) s.afterReload(*this);
    Key(eng::Key::R);
    Run(kIdleForBaseline);
    const EngineCounts fresh = EngineCounts::Of(World());
    ASSERT_EQ(fresh.OrphanNodes(), 0) << fresh.Describe();
    ASSERT_EQ(fresh.OrphanComponents(), 0) << fresh.Describe();

    eng::TaskErrorCapture errors;
    int settleMost = 0;
    for (int at = 0; at <= s.frames; at += kStep) {
        SCOPED_TRACE(std::string(s.name) + ", reloaded " + std::to_string(at) + " frames in");
        s.begin(*this);
        Run(at);
        Key(eng::Key::R);  // reloads at the start of the next frame
        Run(1);
        if (s.afterReload) s.afterReload(*this);
        const int waited = Settle(fresh);
        ASSERT_GE(waited, 0) << "the counts did not return:\n  now   "
                             << EngineCounts::Of(World()).Describe() << "\n  fresh "
                             << fresh.Describe();
        settleMost = std::max(settleMost, waited);
        ExpectATapWorks();
        if (HasFailure()) return;
        // Back to the idle, fresh level for the next reload point.
        Key(eng::Key::R);
        ASSERT_GE(Settle(fresh), 0);
    }
    ExpectOnlyReloadEndings(errors);
    RecordProperty("settleFramesMost", settleMost);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ReloadMatrix, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& p) {
                             return std::string(p.param.name);
                         });
