/*
 * Runs the ads from level events and a per-frame check. Start subscribes to the level flow, which
 * keeps stage_ and the clear count in cap_ current, and creates ads_ only when ads are on, so a
 * null ads_ is the off state other methods test. Interstitials and rewarded videos share one path:
 * OpenRequest sets open_ and holds the tap gate, and Answer accepts the first result and lets go
 * of both. The service callbacks share ownership of the request and reach the flow through a
 * handle, so they can run late. Update moves the banner and gives up an overdue request.
 */
#include "adflow/AdFlow.h"

#include "adflow/AdFlowSettings.h"
#include "adflow/BoardQuiet.h"
#include "framework/ZKGameManager.h"
#include "levelflow/LevelFlowEvents.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "puzzle/TapGate.h"

using Brisk::SortPuzzle::TapGate;

namespace {
constexpr const char* kGateHolder = "ad";
}

AdFlow::AdFlow() = default;
AdFlow::~AdFlow() = default;

void AdFlow::Start() {
    ZKSingletonBehaviour::Start();
    // The copy a reloaded level brings along goes at the end of its first frame: it boots nothing.
    if (I() != this || booted_) return;
    booted_ = true;
    // The cap copies these three fields here and nowhere else, so a field changed after Start does
    // not reach it.
    cap_.SetRules({_firstInterstitialStage, _clearsPerInterstitial, _interstitialSeconds});
    ReadStage();
    sceneListener_ = GetWorld().AddSceneLoadedListener([this](eng::Scene&) { ReadStage(); });
    if (LevelFlowEvents* flow = LevelFlowEvents::I()) {
        flow->OnLevelStarted().Subscribe(*this, [this](int stage) { stage_ = stage; });
        flow->OnLevelCleared().Subscribe(*this, [this](int) { cap_.CountClear(); });
        flow->OnNextPressed().Subscribe(*this, [this](int stage) { OnNextPressed(stage); });
    }
    // The level events above are subscribed before this exit, so the stage and the clear count
    // stay current with ads off too.
    if (!AdFlowSettings::AdsEnabled()) return;  // no ad service: the SDK is never reached
    ads_ = std::make_unique<AdService>();
    ads_->LoadAdOnBoot();
    // The video's "on screen" comes from the SDK itself: the service answers only at the end.
    displayed_ = GetWorld()
                     .Service<eng::AdMediationService>()
                     .Sdk()
                     .Events()
                     .OnRewardedAdDisplayed.Subscribe([this](const eng::AdUnitEvent&) {
                         // A report counts once, and only while a video's request is open: after a
                         // timeout or during an interstitial it publishes nothing.
                         if (!open_ || open_->kind != Kind::Rewarded || open_->displayed) return;
                         open_->displayed = true;
                         onAdShown_.Publish({AdsType::Reward, open_->stage});
                     });
}

void AdFlow::OnDestroy() {
    if (sceneListener_) GetWorld().RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
    displayed_.Dispose();
    // gate_ is set only while a request is open, so a duplicate copy being destroyed has no gate
    // here and cannot drop the live flow's hold.
    if (TapGate* gate = gate_.TryGet()) gate->Release(kGateHolder);
}

void AdFlow::ReadStage() {
    if (ZKGameManager* manager = ZKGameManager::I()) stage_ = manager->CurrentStageNum();
}

void AdFlow::Update() {
    if (I() != this) return;
    FollowBanner();
    // Measured in unscaled time, so a changed time scale does not stretch the wait. With 180
    // seconds, a request opened at 10 is given up in the first Update after 190.
    if (open_ && GetWorld().GetTime().unscaledTime - open_->openedAt > _answerTimeoutSeconds) {
        eng::Log::Warning("the ad SDK did not answer a full-screen request within " +
                          std::to_string(static_cast<int>(_answerTimeoutSeconds)) +
                          " s: the board takes taps again, nothing is granted");
        Answer(open_, "none");
    }
}

void AdFlow::FollowBanner() {
    const bool wanted = ads_ && stage_ >= _bannerFromStage;
    // Only a change of the banner's wish moves the board: the strip is written when the stage
    // starts or stops wanting a banner, so nobody else's strip is overwritten every frame.
    LevelFlowEvents* flow = LevelFlowEvents::I();
    // Without a flow the wish stays unrecorded and is tried again next frame. With the defaults,
    // stage 1 writes 0 on the first pass and stage 2 then writes 100.
    if (flow && (!bannerWish_ || *bannerWish_ != wanted)) {
        flow->SetReservedBottom(wanted ? _bannerHeight : 0.f);
        bannerWish_ = wanted;
    }
    if (wanted && !bannerShown_ && ads_->IsMediationInitialized) {
        ads_->ShowBannerBottom(nullptr);
        bannerShown_ = true;
        onAdShown_.Publish({AdsType::Banner, stage_});
    } else if (!wanted && bannerShown_) {
        ads_->HideBannerBottom();
        bannerShown_ = false;
    }
}

std::shared_ptr<AdFlow::Request> AdFlow::OpenRequest(Kind kind) {
    auto request = std::make_shared<Request>();
    request->kind = kind;
    request->stage = stage_;
    request->frame = GetWorld().GetTime().frameCount;
    request->openedAt = GetWorld().GetTime().unscaledTime;
    requests_.push_back(request);
    open_ = request;
    // Remembers the very gate that is held, so Answer releases that one even if TapGate::I()
    // returns another by then.
    gate_ = eng::Handle<TapGate>(TapGate::I());
    if (TapGate* gate = gate_.TryGet()) gate->Hold(kGateHolder);
    return request;
}

bool AdFlow::Answer(const std::shared_ptr<Request>& request, const char* answer) {
    // The first answer wins. A "success" that arrives after the timeout wrote "none" gets false
    // here, and the callers then skip the grant or the shown event.
    if (!request->answer.empty()) return false;
    request->answer = answer;
    request->answerFrame = GetWorld().GetTime().frameCount;
    if (open_ == request) {
        // Update passes open_ itself as `request`, so this reset can empty the parameter too:
        // nothing below may read it.
        open_.reset();
        if (TapGate* gate = gate_.TryGet()) gate->Release(kGateHolder);
        gate_ = {};
    }
    return true;
}

void AdFlow::OnNextPressed(int stage) {
    stage_ = stage;
    const double now = GetWorld().GetTime().time;
    // With the default rules the first interstitial needs only stage 4. If it goes up at 500
    // seconds, the next needs three more clears and a time of at least 620.
    if (!ads_ || open_ || !cap_.Allows(stage, now) || !BoardIsQuiet(GetWorld())) return;
    std::shared_ptr<Request> request = OpenRequest(Kind::Interstitial);
    // The answer may come after this flow is gone (its service's timers hold the request).
    eng::Handle<AdFlow> self(this);
    ads_->ShowFullScreenAd(
        [self, request] {
            AdFlow* flow = self.TryGet();
            if (flow && flow->Answer(request, "success"))
                flow->onAdShown_.Publish({AdsType::Interstitial, request->stage});
        },
        [self, request] {
            if (AdFlow* flow = self.TryGet()) flow->Answer(request, "failed");
        });
    // Answered at once: nothing went up (none ready, the rate said no), so nothing is used up.
    if (request->answer.empty()) cap_.Shown(now);
}

bool AdFlow::OfferRewardedHint(std::function<void()> grant) {
    // Refused before anything is counted, so rewardedOffered matches the rewarded requests
    // actually opened.
    if (!ads_ || open_) return false;
    ++hints_.rewardedOffered;
    std::shared_ptr<Request> request = OpenRequest(Kind::Rewarded);
    eng::Handle<AdFlow> self(this);
    ads_->ShowRewardVideoAd(
        [self, request, grant = std::move(grant)] {
            AdFlow* flow = self.TryGet();
            // Answer runs before the grant, so the request is already closed and the taps released
            // when the hint's code is called.
            if (!flow || !flow->Answer(request, "success")) return;
            ++flow->hints_.rewardedGranted;
            if (grant) grant();
        },
        [self, request] {
            if (AdFlow* flow = self.TryGet()) flow->Answer(request, "failed");
        });
    return true;
}

std::vector<AdFlow::Request> AdFlow::Requests() const {
    std::vector<Request> out;
    out.reserve(requests_.size());
    for (const auto& r : requests_) out.push_back(*r);
    return out;
}

void AdFlow::DeclareFields(eng::FieldList<AdFlow>& f) {
    DeclareSingletonFields(f);
    f.Add("_firstInterstitialStage", &AdFlow::_firstInterstitialStage).Min(1);
    f.Add("_clearsPerInterstitial", &AdFlow::_clearsPerInterstitial).Min(1);
    f.Add("_interstitialSeconds", &AdFlow::_interstitialSeconds).Min(0);
    f.Add("_bannerFromStage", &AdFlow::_bannerFromStage).Min(1);
    f.Add("_bannerHeight", &AdFlow::_bannerHeight).Min(0);
    f.Add("_answerTimeoutSeconds", &AdFlow::_answerTimeoutSeconds).Min(1);
}
