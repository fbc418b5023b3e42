/*
 * Runs the rewarded video on the shared full-screen body and reports its course through callbacks.
 * Show tells whether a video was asked for; the reward and the close then arrive as separate
 * events, each with its own callback. IsShow is set by a started Show and cleared by a close or a
 * display failure, and both endings request the next load.
 */
#include "monetization/MediationVideoAd.h"

namespace {

// The body keeps a reference to this table, not a copy, hence its place at namespace scope.
const FullScreenSdkCalls kRewarded{
    &eng::IAdMediationSdk::LoadRewardedAd, &eng::IAdMediationSdk::IsRewardedAdReady,
    &eng::IAdMediationSdk::ShowRewardedAd, &eng::AdMediationEvents::OnRewardedAdLoaded,
    &eng::AdMediationEvents::OnRewardedAdLoadFailed};

}  // namespace

MediationVideoAd::MediationVideoAd() : body_(*this, kRewarded) {}

MediationVideoAd::~MediationVideoAd() {
    MediationVideoAd::DisposeAd();
}

void MediationVideoAd::LoadAd(const std::string& adUnitId) {
    body_.LoadAd(adUnitId, [this](eng::AdMediationEvents& events,
                                  FullScreenAdBody::Subscriptions& subscriptions) {
        subscriptions.emplace_back(events.OnRewardedAdDisplayFailed.Subscribe(
            [this](const eng::AdErrorEvent& e) { OnRewardedAdDisplayFailedEvent(e); }));
        subscriptions.emplace_back(events.OnRewardedAdDisplayed.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdDisplayedEvent(e); }));
        subscriptions.emplace_back(events.OnRewardedAdClicked.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdClickedEvent(e); }));
        subscriptions.emplace_back(events.OnRewardedAdHidden.Subscribe(
            [this](const eng::AdUnitEvent& e) { OnRewardedAdHiddenEvent(e); }));
        subscriptions.emplace_back(events.OnRewardedAdReceivedReward.Subscribe(
            [this](const eng::AdRewardEvent& e) { OnRewardedAdReceivedRewardEvent(e); }));
    });
}

bool MediationVideoAd::Show() {
    CallKept(WillShow);
    // WillShow has already run when this returns false, so that callback does not prove a video
    // started.
    if (!body_.ShowIfReady()) return false;
    IsShow = true;
    return true;
}

void MediationVideoAd::LoadRewardedAd() {
    body_.Load();
}

// The loaded and load-failed handlers are the body's (FullScreenAdBody.h); these are the
// rewarded video's own. They ignore the unit id, the error code and the reward's label and
// amount.

void MediationVideoAd::OnRewardedAdDisplayFailedEvent(const eng::AdErrorEvent&) {
    IsShow = false;  // nothing is on screen, as after a close
    body_.ReloadAfterDisplayFailure();
}

// No effect on IsShow, which Show has set already.
void MediationVideoAd::OnRewardedAdDisplayedEvent(const eng::AdUnitEvent&) {}

void MediationVideoAd::OnRewardedAdClickedEvent(const eng::AdUnitEvent&) {}

void MediationVideoAd::OnRewardedAdHiddenEvent(const eng::AdUnitEvent&) {
    // Cleared before the callback, so OnVideoAdClosed sees the video as gone; the reload waits
    // until the callback has returned.
    IsShow = false;
    CallKept(OnVideoAdClosed);
    LoadRewardedAd();
}

// Leaves IsShow set, because the video counts as shown until its close event.
void MediationVideoAd::OnRewardedAdReceivedRewardEvent(const eng::AdRewardEvent&) {
    CallKept(OnVideoAdSucceeded);
}
