#pragma once
// The base of the four ad unit wrappers (banner, rectangle, interstitial, rewarded video): a
// unit id, the callbacks its owner fills in before showing, two flags, and the slots every
// wrapper fills. The wrappers are plain objects (AdService owns one of each); they turn the
// owner's calls into calls of the World's ad-mediation SDK (platform/ads) and the SDK's events
// into callback calls, and write no log lines.
//
// Callbacks take nothing and return nothing; an absent one is skipped. A cleared callback is
// set absent right after its call, so it runs at most once per assignment (OnLoaded,
// OnFailedToLoad, OnFailed); a kept one runs again on the next event of its kind (WillShow,
// OnVideoAdSucceeded, OnVideoAdClosed, OnClosed).
//
// Lifetime: a wrapper reaches the SDK that runs in World::Current() when it is made and holds
// it weakly; once that SDK is gone (its World ended, or a test replaced it) the wrapper's calls
// do nothing. Everything runs on the main thread, the SDK's events and the retry timers too.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdMediationSdk.h"

class ZKAbstractAd {
public:
    using Callback = std::function<void()>;

    virtual ~ZKAbstractAd() = default;
    ZKAbstractAd(const ZKAbstractAd&) = delete;
    ZKAbstractAd& operator=(const ZKAbstractAd&) = delete;

    /// The SDK's ad unit id of this wrapper; absent until LoadAd stores it.
    eng::AdUnitId AdUnitId;
    /// Called when a load succeeds, then cleared (interstitial, rewarded).
    Callback OnLoaded;
    /// Called when a load fails, then cleared (interstitial, rewarded).
    Callback OnFailedToLoad;
    /// Called at the start of every Show(), before the SDK is asked anything. Kept.
    Callback WillShow;
    /// Called when the rewarded video grants its reward. Kept.
    Callback OnVideoAdSucceeded;
    /// Called when the rewarded video has been closed. Kept.
    Callback OnVideoAdClosed;
    /// Called when a full-screen ad fails to display, then cleared.
    Callback OnFailed;
    /// Called when the interstitial has been closed. Kept.
    Callback OnClosed;
    /// Starts false; no operation of the wrappers reads or writes it.
    bool IsValid = false;
    /// True while a banner, rectangle or rewarded video is on screen (never set by the
    /// interstitial wrapper).
    bool IsShow = false;

    /// Shows the ad; what the result means is the wrapper's (see each class).
    virtual bool Show() = 0;
    virtual void Hide() = 0;
    /// Frees what the wrapper holds of the SDK (nothing, for every wrapper). Runs when a
    /// wrapper is destroyed.
    virtual void DisposeAd() = 0;
    /// Does nothing; no wrapper overrides it and nothing calls it.
    virtual void OnAppPause(bool pauseStatus);
    /// True; no wrapper overrides it and nothing calls it.
    virtual bool IsMasterEnabled();

protected:
    /// Takes the ad-mediation SDK of World::Current() (there must be a World).
    ZKAbstractAd();

    /// The SDK, or nullptr once it is gone.
    eng::IAdMediationSdk* Sdk() const { return sdk_.lock().get(); }
    /// "[CLASS][UNIT] ": the prefix of log lines about this unit (an absent id reads empty).
    std::string MakeLogTag(std::string_view className) const;
    /// Calls `callback` if set, then sets it absent.
    static void CallAndClear(Callback& callback);
    /// Calls a kept callback if set. It runs from a copy, so it may replace itself.
    static void CallKept(Callback callback);

private:
    // The bodies the wrappers share reach the SDK and the callbacks as the wrappers do.
    friend struct BannerAdBody;
    friend class FullScreenAdBody;

    std::weak_ptr<eng::IAdMediationSdk> sdk_;
};
