/*
 * Keeps one full-screen ad unit loaded by reacting to the SDK's events. LoadAd subscribes and
 * starts the first load; a loaded event resets the failure count, while a failed one arms a timer
 * that loads again. Both handlers end up in one-shot callbacks of the wrapper.
 */
#include "monetization/FullScreenAdBody.h"

#include "monetization/AdRetry.h"
#include "platform/flow/FrameStreams.h"

void FullScreenAdBody::LoadAd(const std::string& adUnitId, const SubscribeOwn& subscribeOwn) {
    ad_.AdUnitId = adUnitId;
    ad_.DisposeAd();
    auto* sdk = ad_.Sdk();
    // Without an SDK the list stays empty, so a later LoadAd can still subscribe.
    if (sdk && subscriptions_.empty()) {
        eng::AdMediationEvents& events = sdk->Events();
        subscriptions_.emplace_back(
            (events.*calls_.loaded).Subscribe([this](const eng::AdUnitEvent&) { OnLoaded(); }));
        subscriptions_.emplace_back(
            (events.*calls_.loadFailed).Subscribe([this](const eng::AdErrorEvent&) {
                OnLoadFailed();
            }));
        if (subscribeOwn) subscribeOwn(events, subscriptions_);
    }
    Load();
}

void FullScreenAdBody::Load() const {
    if (auto* sdk = ad_.Sdk()) (sdk->*calls_.load)(ad_.AdUnitId);
}

bool FullScreenAdBody::ShowIfReady() const {
    auto* sdk = ad_.Sdk();
    if (!sdk || !(sdk->*calls_.isReady)(ad_.AdUnitId)) return false;
    (sdk->*calls_.show)(ad_.AdUnitId, std::nullopt, std::nullopt);
    return true;
}

void FullScreenAdBody::ReloadAfterDisplayFailure() const {
    Load();
    ZKAbstractAd::CallAndClear(ad_.OnFailed);
}

// The SDK's events are global: they come for any unit of their kind, and the handlers, like
// the game, ignore the unit id and the error code.

void FullScreenAdBody::OnLoaded() {
    ZKAbstractAd::CallAndClear(ad_.OnLoaded);
    retryAttempt_ = 0;
}

void FullScreenAdBody::OnLoadFailed() {
    ++retryAttempt_;
    // The count is raised first, so failure 1 waits 2 s and failure 3 waits 8 s. The weak copy of
    // alive_ is tested before this is used.
    eng::Timer(AdRetryDelaySeconds(retryAttempt_), [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) Load();
    });
    ZKAbstractAd::CallAndClear(ad_.OnFailedToLoad);
}
