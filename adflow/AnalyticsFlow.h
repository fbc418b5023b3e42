#pragma once
// The level's analytics: booted with the game (persistent), it owns the AnalyticsService and
// sends the stage's state when a level starts, is cleared and is retried (Start:0004,
// Clear:0004, Retry:0004), and one ad event for each ad that went up (Ads:Banner,
// Ads:Interstitial with Ads:Interstitial:0004 for its stage, Ads:Reward). Analytics runs
// whether or not ads do; which SDK receives the events is the deployment's ANALYTICS_SDK.

#include <memory>

#include "framework/ZKSingletonBehaviour.h"
#include "monetization/AnalyticsService.h"
#include "platform/serialize/ComponentRegistry.h"

class AnalyticsFlow : public ZKSingletonBehaviour<AnalyticsFlow> {
public:
    AnalyticsFlow();
    ~AnalyticsFlow() override;

    /// Makes the service and follows the level flow's events and the ad flow's shown ads.
    void Start() override;

    /// The service, or nullptr before Start.
    AnalyticsService* Analytics() { return analytics_.get(); }

    static void DeclareFields(eng::FieldList<AnalyticsFlow>& f) { DeclareSingletonFields(f); }

private:
    std::unique_ptr<AnalyticsService> analytics_;
};
