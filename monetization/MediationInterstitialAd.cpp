/*
 * Runs the interstitial on the shared full-screen body and adds the handlers for display failure
 * and close. LoadAd has to come first, since it stores the unit and subscribes; the end of a shown
 * ad arrives later as an event. Both endings request the next load, so LoadAd need not be
 * repeated.
 */
#include "monetization/MediationInterstitialAd.h"

namespace {

const FullScreenSdkCalls kInterstitial{
    &eng::IAdMediationSdk::LoadInterstitial, &eng::IAdMediationSdk::IsInterstitialReady,
    &eng::IAdMediationSdk::ShowInterstitial, &eng::AdMediationEvents::OnInterstitialLoaded,
    &eng::AdMediationEvents::OnInterstitialLoadFailed};

}  // namespace

MediationInterstitialAd::MediationInterstitialAd() : body_(*this, kInterstitial) {}

// The subscriptions end after this, when body_ is destroyed.
MediationInterstitialAd::~MediationInterstitialAd() {
    MediationInterstitialAd::DisposeAd();
}

void MediationInterstitialAd::LoadAd(const std::string& adUnitId) {
    body_.LoadAd(adUnitId, [this](eng::AdMediationEvents& events,
                                  FullScreenAdBody::Subscriptions& subscriptions) {
        subscriptions.emplace_back(events.OnInterstitialDisplayFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnInterstitialDisplayFailedEvent(e); }));
        subscriptions.emplace_back(events.OnInterstitialHidden.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnInterstitialHiddenEvent(e); }));
    });
}

bool MediationInterstitialAd::Show() {
    CallKept(WillShow);
    // Keeps the result that the constant return value hides.
    lastShowStarted_ = body_.ShowIfReady();
    return true;
}

void MediationInterstitialAd::Hide() {
    DisposeAd();
}

void MediationInterstitialAd::LoadInterstitial() {
    body_.Load();
}

// The loaded and load-failed handlers are the body's (FullScreenAdBody.h); these two are the
// interstitial's own. Like the game, they ignore the unit id and the error code.

void MediationInterstitialAd::OnInterstitialDisplayFailedEvent(const eng::AdErrorEvent&) {
    body_.ReloadAfterDisplayFailure();
}

void MediationInterstitialAd::OnInterstitialHiddenEvent(const eng::AdUnitEvent&) {
    DisposeAd();
    // The reload is requested before OnClosed runs; the rewarded video does it the other way
    // round.
    LoadInterstitial();
    CallKept(OnClosed);
}
