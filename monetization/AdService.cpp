#include "monetization/AdService.h"

#include "monetization/GlobalMediation.h"
#include "platform/ads/AdMediationService.h"
#include "platform/flow/FrameStreams.h"
#include "platform/scene/World.h"
#include "puzzle/ZKUtil.h"

// One interstitial request's answer: the first of Succeed and Fail answers, later calls do
// nothing.
struct AdService::Answer {
    Callback successCB, failedCB;
    bool answered = false;
    eng::TimerHandle timeout;

    void Succeed() { Give(successCB); }
    void Fail() { Give(failedCB); }

private:
    void Give(const Callback& cb) {
        if (answered) return;
        answered = true;
        timeout.Dispose();
        Callback call = cb;
        ZKUtil::SafeCall(call);
    }
};

// One rewarded request's record; it lives until its last callback has run.
struct AdService::RewardRequest {
    bool isSucceeded = false;
    Callback successCB, failedCB;
    bool finishing = false;  // the finish step ran: the answer is on its way
    bool answered = false;
    eng::TimerHandle timeout;
};

AdService::AdService() : AdService(Rules{}) {}

// The SDK is held weakly, so the service does not prolong its life; each use locks it first and
// skips the SDK calls if it is gone.
AdService::AdService(Rules rules)
    : rules_(rules), sdk_(eng::World::Current().Service<eng::AdMediationService>().SharedSdk()) {}

AdService::~AdService() = default;

// --- start -----------------------------------------------------------------------------------

void AdService::LoadAdOnBoot() {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    // Subscribed once: a second boot would otherwise run the handler twice per initialisation.
    if (!initialized_.Get().Active())
        initialized_ = sdk->Events().OnSdkInitialized.Subscribe(
            [this](const eng::AdSdkConfiguration&) { OnMediationInitialized(); });
    // By now the handler is subscribed, so an initialised event raised inside InitializeSdk() is
    // not missed.
    sdk->SetSdkKey(GlobalMediation::SDK_KEY);
    sdk->InitializeSdk();
}

void AdService::OnMediationInitialized() {
    IsMediationInitialized = true;
    if (auto sdk = sdk_.lock()) {
        // Consent and age restriction go to the SDK ahead of the LoadAd calls below, so the first
        // loads are already made under them.
        sdk->SetHasUserConsent(GlobalMediation::HasUserConsent());
        sdk->SetIsAgeRestrictedUser(GlobalMediation::IsAgeRestrictedUser());
    }
    // From here on the interstitial and the rewarded video keep themselves loaded.
    InterstitialAdInstance.LoadAd(GlobalMediation::INTERSTICIAL_ID);
    BannerAdInstance.LoadAd(GlobalMediation::BANNER_ID, eng::BannerPosition::BottomCenter);
    VideoAdInstance.LoadAd(GlobalMediation::VIDEO_AD_ID);
}

void AdService::Mute() {}

void AdService::UnMute() {}

void AdService::OnAppPause(bool) {}

// --- banners ---------------------------------------------------------------------------------

void AdService::ShowBannerTop(Callback) {}

void AdService::HideBannerTop() {}

void AdService::ShowBannerBottom(Callback failedCB) {
    ShowMediationBannerBottom(std::move(failedCB));
}

void AdService::ShowMediationBannerBottom(Callback) {
    if (IsMediationInitialized) BannerAdInstance.Show();
}

void AdService::HideBannerBottom() {
    HideMediationBannerBottom();
}

void AdService::HideMediationBannerBottom() {
    BannerAdInstance.Hide();
}

void AdService::LoadRectangleBanner() {
    RectangleBannerAdInstance.LoadAd(GlobalMediation::RECTANGLE_ID,
                                     eng::AdViewPosition::BottomCenter);
}

void AdService::ShowRectangleBanner() {
    RectangleBannerAdInstance.Show();
}

void AdService::HideRectangleBanner() {
    RectangleBannerAdInstance.Hide();
    LoadRectangleBanner();
}

// --- interstitial ----------------------------------------------------------------------------

bool AdService::PassesRate(int draw, float rate) {
    // With a rate of 0.3f a draw of 30 passes, as 30 / 100.0f rounds to the same float, and 31
    // does not. A rate of 0 refuses every draw from 1 up.
    return static_cast<float>(draw) / 100.0f <= rate;
}

bool AdService::CanShowFullScreenAd() {
    return PassesRate(eng::World::Current().GetRandom().Range(1, 100), rules_.showInterstitialRate);
}

void AdService::ShowFullScreenAd(Callback successCB, Callback failedCB) {
    if (!CanShowFullScreenAd()) {
        ZKUtil::SafeCall(failedCB);
        return;
    }
    if (auto open = openInterstitial_.lock(); open && !open->answered) {
        ZKUtil::SafeCall(failedCB);  // the open request keeps the wrapper's callbacks
        return;
    }
    auto answer = std::make_shared<Answer>();
    answer->successCB = std::move(successCB);
    answer->failedCB = std::move(failedCB);
    InterstitialAdInstance.WillShow = [this] { Mute(); };
    InterstitialAdInstance.OnClosed = [answer] { answer->Succeed(); };
    InterstitialAdInstance.OnFailed = [answer] { answer->Fail(); };
    InterstitialAdInstance.Show();
    if (!InterstitialAdInstance.LastShowStarted()) {
        answer->Fail();  // nothing to show: no event will ever come for this request
        return;
    }
    openInterstitial_ = answer;
    // The weak capture lets a request answered in time go with its callbacks.
    answer->timeout = eng::TimerRealtime(rules_.openRequestTimeoutSeconds,
                                         [weak = std::weak_ptr<Answer>(answer)] {
                                             if (auto open = weak.lock()) open->Fail();
                                         });
}

void AdService::HideFullScreenAd() {}

void AdService::LoadFullScreenAd(Callback successCB, Callback) {
    // No load is started here; success is reported at once.
    ZKUtil::SafeCall(successCB);
}

// --- rewarded video --------------------------------------------------------------------------

void AdService::LoadRewardedVideo() {}

void AdService::ShowRewardVideoAd(Callback successCB, Callback failedCB) {
    auto request = std::make_shared<RewardRequest>();
    request->successCB = std::move(successCB);
    request->failedCB = std::move(failedCB);
    // The finish step answers 0.3 s after its first run; later runs find the answer on its way.
    Callback finish = [request] {
        if (request->finishing) return;
        request->finishing = true;
        request->timeout.Dispose();  // the SDK has spoken: the answer comes 0.3 s from now
        eng::Timer(kRewardAnswerDelaySeconds, [request] {
            request->answered = true;
            ZKUtil::SafeCall(request->isSucceeded ? request->successCB : request->failedCB);
        });
    };
    Callback success = [request] { request->isSucceeded = true; };
    Callback failure = [request, finish, force = rules_.forceSuccessVideoAd] {
        if (force) request->isSucceeded = true;
        finish();
    };
    if (auto open = openReward_.lock(); open && !open->answered) {
        failure();  // the open request keeps the wrapper's callbacks
        return;
    }
    if (!ShowMediationVideoAd([this] { Mute(); }, success, failure, finish)) {
        failure();
        return;
    }
    openReward_ = request;
    // Given up on: answered failed at once; the finish step, should the SDK still call it,
    // finds the request finishing and does nothing.
    request->timeout = eng::TimerRealtime(rules_.openRequestTimeoutSeconds,
                                          [weak = std::weak_ptr<RewardRequest>(request)] {
                                              auto open = weak.lock();
                                              if (!open || open->finishing) return;
                                              open->finishing = true;
                                              open->answered = true;
                                              ZKUtil::SafeCall(open->failedCB);
                                          });
}

bool AdService::ShowMediationVideoAd(Callback willShowCB, Callback successCB, Callback failedCB,
                                     Callback onClosedCB) {
    // Returning before the assignments leaves the wrapper's handlers untouched, and the false
    // result makes the caller run its failure step.
    if (!IsMediationInitialized) return false;
    VideoAdInstance.WillShow = std::move(willShowCB);
    VideoAdInstance.OnVideoAdSucceeded = std::move(successCB);
    VideoAdInstance.OnVideoAdClosed = std::move(onClosedCB);
    // Copied here and moved on the next line: both events need the callback, and moving it first
    // would leave nothing dependable to copy.
    VideoAdInstance.OnFailed = failedCB;
    VideoAdInstance.OnFailedToLoad = std::move(failedCB);
    return VideoAdInstance.Show();
}

void AdService::LoadSecondaryVideoAd(Callback, Callback) {}

bool AdService::ShowSecondaryVideoAd(Callback, Callback, Callback, Callback) {
    return false;
}

void AdService::DebugShowSecondaryVideoAd(Callback, Callback, Callback, Callback) {}

bool AdService::CanShowVideoAd() {
    return true;
}

void AdService::EarnVideoAdReward() {}
