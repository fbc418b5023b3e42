/*
 * Turns level and ad events into analytics calls. Start creates the service before it subscribes,
 * because the handlers use analytics_ without a null check; the same pointer marks the flow as
 * started, so a second Start subscribes nothing twice.
 */
#include "adflow/AnalyticsFlow.h"

#include "adflow/AdFlow.h"
#include "levelflow/LevelFlowEvents.h"

AnalyticsFlow::AnalyticsFlow() = default;
AnalyticsFlow::~AnalyticsFlow() = default;

void AnalyticsFlow::Start() {
    ZKSingletonBehaviour::Start();
    // The copy a reloaded level brings along goes at the end of its first frame.
    if (I() != this || analytics_) return;
    analytics_ = std::make_unique<AnalyticsService>();
    if (LevelFlowEvents* flow = LevelFlowEvents::I()) {
        flow->OnLevelStarted().Subscribe(
            *this, [this](int stage) { analytics_->SendGameState(stage, GameState::Start); });
        flow->OnLevelCleared().Subscribe(
            *this, [this](int stage) { analytics_->SendGameState(stage, GameState::Clear); });
        flow->OnLevelRetried().Subscribe(
            *this, [this](int stage) { analytics_->SendGameState(stage, GameState::Retry); });
    }
    // The ad flow is looked up once, here. An interstitial sends two events, the general one and
    // one with the stage of its request.
    if (AdFlow* ads = AdFlow::I())
        ads->OnAdShown().Subscribe(*this, [this](const AdFlow::Shown& shown) {
            analytics_->SendShowAds(shown.type);
            if (shown.type == AdsType::Interstitial)
                analytics_->SendShowInterStitialInStage(shown.stage);
        });
}
