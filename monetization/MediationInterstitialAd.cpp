/*
 * Keeps one interstitial unit loaded by answering the SDK's events: a failed load arms a delayed
 * retry, while a failed display or a close reloads at once. LoadAd must come first, since it
 * stores the unit id and subscribes the handlers that drive this cycle. Show displays only an ad
 * that is already loaded and never waits for one.
 */
#include "monetization/MediationInterstitialAd.h"

#include "monetization/AdRetry.h"
#include "platform/flow/FrameStreams.h"

MediationInterstitialAd::~MediationInterstitialAd() {
    *alive_ = false;
    MediationInterstitialAd::DisposeAd();
}

void MediationInterstitialAd::LoadAd(const std::string& adUnitId) {
    AdUnitId = adUnitId;
    DisposeAd();
    auto* sdk = Sdk();
    // A non-empty list marks that the handlers are in place. They capture a bare this, so the
    // subscriptions must not outlive the wrapper.
    if (sdk && subscriptions_.empty()) {
        eng::AdMediationEvents& events = sdk->Events();
        subscriptions_.emplace_back(events.OnInterstitialLoaded.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnInterstitialLoadedEvent(e); }));
        subscriptions_.emplace_back(events.OnInterstitialLoadFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnInterstitialLoadFailedEvent(e); }));
        subscriptions_.emplace_back(events.OnInterstitialDisplayFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnInterstitialDisplayFailedEvent(e); }));
        subscriptions_.emplace_back(events.OnInterstitialHidden.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnInterstitialHiddenEvent(e); }));
    }
    LoadInterstitial();
}

bool MediationInterstitialAd::Show() {
    CallKept(WillShow);
    // Cleared first, so a show without a ready ad does not report the previous one's success.
    lastShowStarted_ = false;
    if (auto* sdk = Sdk(); sdk && sdk->IsInterstitialReady(AdUnitId)) {
        lastShowStarted_ = true;
        sdk->ShowInterstitial(AdUnitId, std::nullopt, std::nullopt);
    }
    return true;
}

void MediationInterstitialAd::Hide() {
    DisposeAd();
}

void MediationInterstitialAd::LoadInterstitial() {
    if (auto* sdk = Sdk()) sdk->LoadInterstitial(AdUnitId);
}

// The SDK's events are global: they come for any interstitial unit, and the handlers, like
// the game, ignore the unit id and the error code.

void MediationInterstitialAd::OnInterstitialLoadedEvent(const eng::AdUnitEvent&) {
    // OnLoaded runs before the reset, so it still sees the old failure count.
    CallAndClear(OnLoaded);
    retryAttempt = 0;
}

void MediationInterstitialAd::OnInterstitialLoadFailedEvent(const eng::AdErrorEvent&) {
    ++retryAttempt;
    // The count is raised first: failure 1 waits 2 s, failure 3 waits 8 s. The weak pointer
    // expires with the wrapper, which keeps a late timer from using this.
    eng::Timer(AdRetryDelaySeconds(retryAttempt), [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) LoadInterstitial();
    });
    CallAndClear(OnFailedToLoad);
}

void MediationInterstitialAd::OnInterstitialDisplayFailedEvent(const eng::AdErrorEvent&) {
    LoadInterstitial();
    CallAndClear(OnFailed);
}

void MediationInterstitialAd::OnInterstitialHiddenEvent(const eng::AdUnitEvent&) {
    DisposeAd();
    LoadInterstitial();
    CallKept(OnClosed);
}
