#include "monetization/MediationVideoAd.h"

#include "monetization/AdRetry.h"
#include "platform/flow/FrameStreams.h"

MediationVideoAd::~MediationVideoAd() {
    *alive_ = false;
    MediationVideoAd::DisposeAd();
}

void MediationVideoAd::LoadAd(const std::string& adUnitId) {
    AdUnitId = adUnitId;
    DisposeAd();
    auto* sdk = Sdk();
    if (sdk && subscriptions_.empty()) {
        eng::AdMediationEvents& events = sdk->Events();
        subscriptions_.emplace_back(events.OnRewardedAdLoaded.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdLoadedEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdLoadFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnRewardedAdLoadFailedEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdDisplayFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnRewardedAdDisplayFailedEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdDisplayed.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdDisplayedEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdClicked.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdClickedEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdHidden.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdHiddenEvent(e); }));
        subscriptions_.emplace_back(events.OnRewardedAdReceivedReward.Subscribe(
            [this](const eng::AdRewardEvent& e) { OnRewardedAdReceivedRewardEvent(e); }));
    }
    LoadRewardedAd();
}

bool MediationVideoAd::Show() {
    CallKept(WillShow);
    auto* sdk = Sdk();
    if (!sdk || !sdk->IsRewardedAdReady(AdUnitId)) return false;
    sdk->ShowRewardedAd(AdUnitId, std::nullopt, std::nullopt);
    IsShow = true;
    return true;
}

void MediationVideoAd::LoadRewardedAd() {
    if (auto* sdk = Sdk()) sdk->LoadRewardedAd(AdUnitId);
}

// Global events: the handlers ignore the unit id, the error code and the reward's label and
// amount.

void MediationVideoAd::OnRewardedAdLoadedEvent(const eng::AdUnitEvent&) {
    CallAndClear(OnLoaded);
    retryAttempt = 0;
}

void MediationVideoAd::OnRewardedAdLoadFailedEvent(const eng::AdErrorEvent&) {
    ++retryAttempt;
    eng::Timer(AdRetryDelaySeconds(retryAttempt), [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) LoadRewardedAd();
    });
    CallAndClear(OnFailedToLoad);
}

void MediationVideoAd::OnRewardedAdDisplayFailedEvent(const eng::AdErrorEvent&) {
    IsShow = false;  // nothing is on screen, as after a close
    LoadRewardedAd();
    CallAndClear(OnFailed);
}

void MediationVideoAd::OnRewardedAdDisplayedEvent(const eng::AdUnitEvent&) {}

void MediationVideoAd::OnRewardedAdClickedEvent(const eng::AdUnitEvent&) {}

void MediationVideoAd::OnRewardedAdHiddenEvent(const eng::AdUnitEvent&) {
    IsShow = false;
    CallKept(OnVideoAdClosed);
    LoadRewardedAd();
}

void MediationVideoAd::OnRewardedAdReceivedRewardEvent(const eng::AdRewardEvent&) {
    CallKept(OnVideoAdSucceeded);
}
