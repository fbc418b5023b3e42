#pragma once
// The rewarded video wrapper (a full-screen ad that grants a reward when watched to its end):
// LoadAd gives it its unit and starts loading; from then on it keeps itself loaded. It reloads
// when the video is closed and when it fails to display, and retries a failed load after 2, 4,
// 8, 16, 32, 64, 64... seconds of game time (AdRetry.h); a successful load starts the back-off
// again at 2 s (that part, shared with the interstitial, is FullScreenAdBody's). Hide() does
// nothing: the player closes the video through the SDK.
//
// Decided here (the first two are faults mended):
//  - LoadAd subscribes the seven handlers once, on its first call (as the interstitial
//    wrapper does, see MediationInterstitialAd.h); a later call only stores the id and loads.
//  - A video that fails to display clears IsShow (nothing is on screen, as after a close), is
//    reloaded and then calls OnFailed once (cleared), as the interstitial does: the owner sets
//    OnFailed to learn of it, and without the call a request whose video could not be shown
//    was never answered.
//  - The retry timers end with the wrapper.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monetization/FullScreenAdBody.h"
#include "monetization/ZKAbstractAd.h"

class MediationVideoAd final : public ZKAbstractAd {
public:
    MediationVideoAd();
    ~MediationVideoAd() override;

    /// Stores `adUnitId`, calls DisposeAd, subscribes the seven handlers (first call only) and
    /// asks the SDK to load a rewarded ad of that unit.
    void LoadAd(const std::string& adUnitId);
    /// Calls WillShow; returns false when the SDK reports no rewarded ad of AdUnitId ready
    /// (IsShow keeps its value). Otherwise asks it to show that ad (no placement, no custom
    /// data), sets IsShow and returns true.
    bool Show() override;
    /// Nothing.
    void Hide() override {}
    void DisposeAd() override {}

    /// Failed loads since the last successful one.
    int32_t RetryAttempt() const { return body_.RetryAttempt(); }

private:
    void LoadRewardedAd();
    std::string LogTag() const { return MakeLogTag("MediationVideoAd"); }
    void OnRewardedAdDisplayFailedEvent(const eng::AdErrorEvent& e);
    void OnRewardedAdDisplayedEvent(const eng::AdUnitEvent& e);
    void OnRewardedAdClickedEvent(const eng::AdUnitEvent& e);
    void OnRewardedAdHiddenEvent(const eng::AdUnitEvent& e);
    void OnRewardedAdReceivedRewardEvent(const eng::AdRewardEvent& e);

    FullScreenAdBody body_;  ///< loads, retries, the two load handlers, show-if-ready
};
