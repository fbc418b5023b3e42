#pragma once
// The ads around the level. Booted with the game (the Ingame scene's first load; persistent),
// it owns the AdService and, when the deployment lets ads run (AdFlowSettings.h):
//  - the bottom banner from _bannerFromStage on, once the SDK is initialised; while a stage
//    wants it the board leaves _bannerHeight design pixels free at the bottom
//    (LevelFlowEvents::SetReservedBottom), banner filled or not, so the board never jumps;
//  - an interstitial when Next is pressed after a clear (before the next level loads), from
//    _firstInterstitialStage on, at most one per _clearsPerInterstitial clears and per
//    _interstitialSeconds of game time (InterstitialCap.h), and only on a quiet board
//    (BoardQuiet.h): Next pressed while something still moves shows none;
//  - the rewarded video a hint asks for once the level's free hints are used (HintBudget.h);
//    its grant runs on the success answer only, once.
// While a full-screen ad's request is open the board's taps are held (TapGate "ad"); every
// answer releases them, failures too. One full-screen request is open at a time. A request
// that gets no answer within _answerTimeoutSeconds of real time (an SDK that never calls back)
// is given up: the taps come back, nothing is granted, and its late answer is ignored.
//
// Every request is kept for the QA report (adflow/AdFlowReport.h) with its kind, stage, frame and
// answer. OnAdShown() tells analytics of each ad that went up.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adflow/InterstitialCap.h"
#include "framework/ZKSingletonBehaviour.h"
#include "monetization/AdService.h"
#include "monetization/AdsType.h"
#include "platform/flow/EventStream.h"
#include "puzzle/TapGate.h"

class AdFlow : public ZKSingletonBehaviour<AdFlow> {
public:
    enum class Kind { Interstitial, Rewarded };

    /// One full-screen request and what became of it.
    struct Request {
        Kind kind = Kind::Interstitial;
        int stage = 0;
        int64_t frame = 0;         ///< the frame the request was made in
        double openedAt = 0;       ///< real seconds (unscaled time) at the request
        std::string answer;        ///< "" while open, then "success", "failed" or "none"
        int64_t answerFrame = -1;  ///< the frame of the answer; -1 while open
        bool displayed = false;    ///< the SDK reported the video on screen (rewarded)
    };
    /// An ad that went up, for analytics.
    struct Shown {
        AdsType type = AdsType::None;
        int stage = 0;
    };
    /// Hints over the whole run (HintBudget counts them here).
    struct HintTally {
        int freeUsed = 0;
        int rewardedOffered = 0;
        int rewardedGranted = 0;
    };

    AdFlow();
    ~AdFlow() override;

    /// Reads the deployment switch; with ads on makes the AdService and boots it
    /// (LoadAdOnBoot), then follows the level flow's events.
    void Start() override;
    /// The banner follows the stage; an unanswered request is given up after its time.
    void Update() override;
    void OnDestroy() override;

    /// Whether this run shows ads (read once, in Start).
    bool Enabled() const { return ads_ != nullptr; }
    /// The ad service, or nullptr with ads off (or before Start).
    AdService* Ads() { return ads_.get(); }
    /// A full-screen request is open (its ad is up or on its way).
    bool FullScreenOpen() const { return open_ != nullptr; }

    /// Asks for a rewarded video for a hint. `grant` runs once, if and when the answer is
    /// success (never on failure, no answer or a late answer). False, asking nothing, when ads
    /// are off or a full-screen request is open.
    bool OfferRewardedHint(std::function<void()> grant);

    /// The stage the flow goes by: read at start and at each level load, then each level start.
    int Stage() const { return stage_; }
    /// Every request so far, oldest first.
    std::vector<Request> Requests() const;
    HintTally& Hints() { return hints_; }
    const HintTally& Hints() const { return hints_; }
    eng::EventStream<Shown>& OnAdShown() { return onAdShown_; }

    static void DeclareFields(eng::FieldList<AdFlow>& f);

private:
    void OnNextPressed(int stage);
    std::shared_ptr<Request> OpenRequest(Kind kind);
    /// Records the answer of `request` once; false when it had one already.
    bool Answer(const std::shared_ptr<Request>& request, const char* answer);
    void FollowBanner();
    void ReadStage();

    int _firstInterstitialStage = 4;
    int _clearsPerInterstitial = 3;
    float _interstitialSeconds = 120;
    int _bannerFromStage = 2;
    float _bannerHeight = 100;  ///< design pixels: the stand-in's strip, a phone banner's 50 pt
    float _answerTimeoutSeconds = 180;

    std::unique_ptr<AdService> ads_;
    InterstitialCap cap_;
    std::vector<std::shared_ptr<Request>> requests_;
    std::shared_ptr<Request> open_;
    eng::Handle<Brisk::SortPuzzle::TapGate> gate_;  ///< the gate the open request holds
    HintTally hints_;
    int stage_ = 1;
    /// The banner wish last written to the flow's bottom strip (none yet).
    std::optional<bool> bannerWish_;
    bool bannerShown_ = false;
    bool booted_ = false;
    int sceneListener_ = 0;
    eng::ScopedSubscription displayed_;
    eng::EventStream<Shown> onAdShown_;
};
