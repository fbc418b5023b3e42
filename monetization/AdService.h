#pragma once
// The game's single entry point for ads: it owns one wrapper of each kind, starts the
// ad-mediation SDK, loads interstitials (and, decided here, the banner and the rewarded
// video) once the SDK is ready, shows and hides the bottom banner and the rectangle, decides
// by a rate whether a requested interstitial is shown, and turns the rewarded video's events
// into one success-or-failure answer, 0.3 s after the video closes.
//
// A plain object: whoever wants ads constructs it (inside a running World) and calls
// LoadAdOnBoot() once. In the game that is AdFlow (adflow/AdFlow.h), booted with the Ingame
// scene's first load when the deployment lets ads run; the Ads debug scene's panel
// (AdsDebugPanel.h) makes one of its own.
//
// THE RULE A CALLER RELIES ON: every ShowFullScreenAd and ShowRewardVideoAd is answered
// exactly once, successCB or failedCB, never both, never twice, never not at all (absent
// callbacks are skipped). The decisions below serve that rule; the first four mend faults of
// the plain design, in which some requests had no answer and others two.
//
//  - Interstitial request when none is ready (the SDK not initialised yet, or the ad not
//    loaded): failedCB at once, after the wrapper's Show() ran as usual (Mute, the readiness
//    ask). Interstitial that fails to display: failedCB when the SDK says so (the wrapper's
//    OnFailed). Closed: successCB, as before.
//  - Rewarded request answered a second time: the request's finish step runs once; its first
//    run arms the 0.3 s answer, later runs (the next failed load of the rewarded ad, through
//    OnFailedToLoad, which stays assigned) do nothing. A reward that comes within the 0.3 s
//    still counts, as before.
//  - Rewarded video that fails to display: failedCB 0.3 s later (the wrapper now calls OnFailed,
//    see MediationVideoAd.h).
//  - Force-success switch (GlobalAd::IS_FORCE_SUCCESE_VIDEO_AD, Rules::forceSuccessVideoAd):
//    the failure step counts the request as succeeded and runs the finish step, so the caller
//    gets successCB once, 0.3 s later, like a watched video; not successCB at once and
//    failedCB 0.3 s later.
//  - A second request while one of its kind is on screen or waiting for its answer takes
//    nothing over: it is refused with failedCB (interstitial: at once; rewarded: 0.3 s later,
//    through its own failure step), and the first keeps its callbacks and gets its own answer.
//  - A request the SDK never answers (an ad shown and then no close, no failure) does not
//    hold its kind forever: Rules::openRequestTimeoutSeconds (200 s) of real time after the
//    request it is answered failedCB at once and the next request of its kind is taken. An
//    answer the SDK gives later is not passed on. The time-out is longer than AdFlow's own
//    give-up (_answerTimeoutSeconds, 180 s), so in the game the flow has already called the
//    request unanswered, and this only frees the service for the next one.
//  - When the banner is created and the rewarded video loaded: both once the SDK is
//    initialised, right after the interstitial's LoadAd: the banner with
//    GlobalMediation::BANNER_ID at the bottom centre, the video with VIDEO_AD_ID. From there
//    the video keeps itself loaded. (Left as it was, the bottom banner was shown with an
//    absent unit id and every rewarded request failed, as nothing ever loaded a video.)
//    LoadRewardedVideo() stays empty: there is nothing left for it to start.
//  - Consent and age restriction: told to the SDK once it is initialised, from the deployment
//    settings, true and false by default (GlobalMediation.h).
//
// Everything runs on the main thread, the 0.3 s timer too (scaled game time). An answer
// that comes due after the service is gone still reaches the caller, as its timer holds the
// request; the service's own handlers end with it.

#include <functional>
#include <memory>

#include "monetization/GlobalAd.h"
#include "monetization/MediationBannerAd.h"
#include "monetization/MediationInterstitialAd.h"
#include "monetization/MediationRectangleBannerAd.h"
#include "monetization/MediationVideoAd.h"
#include "platform/flow/EventStream.h"

class AdService {
public:
    using Callback = std::function<void()>;

    /// Delay from the rewarded video's close (or failure) to the request's answer, seconds.
    static constexpr double kRewardAnswerDelaySeconds = 0.3;

    /// Real seconds after which a request the SDK has not answered is answered failed.
    static constexpr double kOpenRequestTimeoutSeconds = 200;

    /// The game's ad rules; the defaults are GlobalAd's. Tests and tools pass others.
    struct Rules {
        float showInterstitialRate = GlobalAd::SHOW_INTERSTICIAL_RATE;
        bool forceSuccessVideoAd = GlobalAd::IS_FORCE_SUCCESE_VIDEO_AD;
        /// Unscaled (real) seconds from a request to its failed answer when the SDK is silent.
        double openRequestTimeoutSeconds = kOpenRequestTimeoutSeconds;
    };

    /// Creates the four wrappers, in the order interstitial, banner, rectangle, rewarded video.
    /// Needs a running World (the wrappers take its ad SDK).
    AdService();
    explicit AdService(Rules rules);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    MediationInterstitialAd InterstitialAdInstance;
    MediationBannerAd BannerAdInstance;
    MediationRectangleBannerAd RectangleBannerAdInstance;
    MediationVideoAd VideoAdInstance;
    /// Starts false; no operation reads it.
    bool CanShowFullScreenDebug = false;
    /// Set when the SDK reports that it is initialised.
    bool IsMediationInitialized = false;

    /// Subscribes the SDK-initialised handler (once, however often it is called), gives the
    /// SDK the key GlobalMediation::SDK_KEY and asks it to initialise.
    void LoadAdOnBoot();
    /// Hooks for silencing the game while a full-screen ad plays; empty for now. Mute is the
    /// wrappers' WillShow.
    void Mute();
    void UnMute();
    void OnAppPause(bool pauseStatus);

    /// Empty; `failedCB` is never called.
    void ShowBannerTop(Callback failedCB);
    void HideBannerTop();
    /// Once initialised, shows the bottom banner; before that nothing. `failedCB` is never called.
    void ShowBannerBottom(Callback failedCB);
    /// Hides the bottom banner, initialised or not.
    void HideBannerBottom();

    /// Creates the rectangle with GlobalMediation::RECTANGLE_ID at the bottom centre.
    void LoadRectangleBanner();
    /// Shows the rectangle, initialised or not.
    void ShowRectangleBanner();
    /// Hides the rectangle, then creates it again (LoadRectangleBanner) for the next show.
    void HideRectangleBanner();

    /// Interstitial request: the rate test, then the wrapper's Show(). Answered exactly once:
    /// successCB when the player closed the ad, failedCB when the rate test said no, none was
    /// ready, it failed to display, another interstitial request is still open, or the SDK
    /// said nothing for Rules::openRequestTimeoutSeconds.
    void ShowFullScreenAd(Callback successCB, Callback failedCB);
    /// Empty.
    void HideFullScreenAd();

    /// Empty (the rewarded video is loaded once the SDK is initialised).
    void LoadRewardedVideo();
    /// Rewarded request. Answered exactly once, 0.3 s after the video closed (or failed, or
    /// could not be shown): successCB if its reward came by then, else failedCB; failedCB at
    /// once when the SDK said nothing for Rules::openRequestTimeoutSeconds.
    void ShowRewardVideoAd(Callback successCB, Callback failedCB);

    /// Empty.
    void DebugShowSecondaryVideoAd(Callback willShowCB, Callback successCB, Callback failedCB,
                                   Callback onClosedCB);
    /// True, even when no rewarded ad is loaded.
    bool CanShowVideoAd();
    /// Empty.
    void EarnVideoAdReward();

    /// The rate test for one draw r of 1 to 99: r / 100 in single precision at most `rate`.
    static bool PassesRate(int draw, float rate);

private:
    struct Answer;
    struct RewardRequest;

    void OnMediationInitialized();
    void ShowMediationBannerBottom(Callback failedCB);
    void HideMediationBannerBottom();
    void LoadFullScreenAd(Callback successCB, Callback failedCB);
    bool CanShowFullScreenAd();
    bool ShowMediationVideoAd(Callback willShowCB, Callback successCB, Callback failedCB,
                              Callback onClosedCB);
    void LoadSecondaryVideoAd(Callback successCB, Callback failedCB);
    bool ShowSecondaryVideoAd(Callback willShowCB, Callback successCB, Callback failedCB,
                              Callback onClosedCB);

    Rules rules_;
    std::weak_ptr<eng::IAdMediationSdk> sdk_;
    eng::ScopedSubscription initialized_;
    std::weak_ptr<Answer> openInterstitial_;
    std::weak_ptr<RewardRequest> openReward_;
};
