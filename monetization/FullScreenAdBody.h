#pragma once
// The one body of the two full-screen wrappers (MediationInterstitialAd, MediationVideoAd):
// LoadAd's steps with their handlers subscribed once, the load that follows every close and
// display failure, the retry of a failed load after 2, 4, 8 ... 64 s of game time (AdRetry.h),
// and "show it if one is ready". The two differ in the SDK operations and events they use,
// which each passes in, and in their own handlers (the close, the reward, ...), which stay
// in each wrapper.
//
// Held by its wrapper as a member: its subscriptions and retry timers end with it (a timer
// that comes due after the wrapper is gone does nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetization/ZKAbstractAd.h"
#include "platform/flow/EventStream.h"

/// The SDK operations and the load events of one kind of full-screen ad.
struct FullScreenSdkCalls {
    void (eng::IAdMediationSdk::*load)(const eng::AdUnitId&);
    bool (eng::IAdMediationSdk::*isReady)(const eng::AdUnitId&);
    void (eng::IAdMediationSdk::*show)(const eng::AdUnitId&, const std::optional<std::string>&,
                                       const std::optional<std::string>&);
    eng::EventStream<eng::AdUnitEvent> eng::AdMediationEvents::*loaded;
    eng::EventStream<eng::AdErrorEvent> eng::AdMediationEvents::*loadFailed;
};

class FullScreenAdBody {
public:
    using Subscriptions = std::vector<eng::ScopedSubscription>;
    /// Subscribes the wrapper's own handlers (every event but the two loads), in its order.
    using SubscribeOwn = std::function<void(eng::AdMediationEvents&, Subscriptions&)>;

    /// `ad` is the wrapper that holds the body; `calls` must outlive it (a constant).
    FullScreenAdBody(ZKAbstractAd& ad, const FullScreenSdkCalls& calls) : ad_(ad), calls_(calls) {}
    FullScreenAdBody(const FullScreenAdBody&) = delete;
    FullScreenAdBody& operator=(const FullScreenAdBody&) = delete;

    /// Stores `adUnitId`, calls the wrapper's DisposeAd, subscribes (first call only) the
    /// loaded and load-failed handlers and then `subscribeOwn`'s, and loads.
    void LoadAd(const std::string& adUnitId, const SubscribeOwn& subscribeOwn);
    /// Asks the SDK to load an ad of the wrapper's unit.
    void Load() const;
    /// Asks the SDK whether an ad of the unit is ready and, if so, to show it (no placement,
    /// no custom data). Whether it asked.
    bool ShowIfReady() const;
    /// The end of a display that failed: reload, then OnFailed (cleared).
    void ReloadAfterDisplayFailure() const;
    /// Failed loads since the last successful one.
    int32_t RetryAttempt() const { return retryAttempt_; }

private:
    void OnLoaded();
    void OnLoadFailed();

    ZKAbstractAd& ad_;
    const FullScreenSdkCalls& calls_;
    int32_t retryAttempt_ = 0;
    Subscriptions subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
