#pragma once
// The interstitial wrapper (a full-screen ad): LoadAd gives it its unit and starts loading;
// from then on it keeps itself loaded. It reloads when the ad is closed and when it fails to
// display, and retries a failed load after 2, 4, 8, 16, 32, 64, 64... seconds of game time
// (AdRetry.h); a successful load starts the back-off again at 2 s. That part, which the
// rewarded video shares, is FullScreenAdBody's; the display failure and the close are the
// interstitial's own.
//
// Decided here (the first is a fault mended):
//  - LoadAd subscribes the wrapper's handlers to the SDK's interstitial events once, on its
//    first call. A later LoadAd (a new unit id, or the SDK initialised again) only stores the
//    id and loads: handlers that were subscribed again on every call ran n times per event
//    after n calls, calling OnClosed n times and arming n retry timers per failure.
//  - Show() still returns true whatever happened, and the SDK's answer to a show that could not
//    start is silence, so the wrapper remembers whether its last Show() found an ad ready
//    (LastShowStarted); AdService answers such a request at once with it.
//  - The retry timers end with the wrapper: one that comes due after the wrapper is gone
//    does nothing (it never touches a destroyed wrapper).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monetization/FullScreenAdBody.h"
#include "monetization/ZKAbstractAd.h"

class MediationInterstitialAd final : public ZKAbstractAd {
public:
    MediationInterstitialAd();
    ~MediationInterstitialAd() override;

    /// Stores `adUnitId`, calls DisposeAd, subscribes the four handlers (first call only) and
    /// asks the SDK to load an interstitial of that unit.
    void LoadAd(const std::string& adUnitId);
    /// Calls WillShow; if the SDK reports an interstitial of AdUnitId ready, asks it to show
    /// that one (no placement, no custom data). Returns true.
    bool Show() override;
    /// Calls DisposeAd.
    void Hide() override;
    void DisposeAd() override {}

    /// Whether the last Show() found an interstitial ready and asked the SDK to show it.
    bool LastShowStarted() const { return lastShowStarted_; }
    /// Failed loads since the last successful one.
    int32_t RetryAttempt() const { return body_.RetryAttempt(); }

private:
    void LoadInterstitial();
    std::string LogTag() const { return MakeLogTag("MediationInterstitialAd"); }
    void OnInterstitialDisplayFailedEvent(const eng::AdErrorEvent& e);
    void OnInterstitialHiddenEvent(const eng::AdUnitEvent& e);

    bool lastShowStarted_ = false;
    FullScreenAdBody body_;  ///< loads, retries, the two load handlers, show-if-ready
};
