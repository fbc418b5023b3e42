/*
 * Drives the ad service by hand from key presses and writes what happens to two labels. Start
 * makes the services and boots the ads; after that Update polls the keys, hands each request
 * callbacks made by Noting, and redraws the status. Answers come back through Note, which keeps a
 * short rolling list and rebuilds the whole label from it. The labels are optional: without them
 * the answers are still recorded.
 */
#include "monetization/AdsDebugPanel.h"

#include "monetization/GlobalMediation.h"
#include "platform/ads/AdMediationService.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

void AdsDebugPanel::DeclareFields(eng::FieldList<AdsDebugPanel>& f) {
    f.Add("_status", &AdsDebugPanel::_status).Label("状態");
    f.Add("_answers", &AdsDebugPanel::_answers).Label("応答");
}

void AdsDebugPanel::Start() {
    ads_ = std::make_unique<AdService>();
    analytics_ = std::make_unique<AnalyticsService>();
    ads_->LoadAdOnBoot();
    // Kept as a task that Update polls, so waiting for the remote values never holds up the panel.
    remoteValues_ = analytics_->RemoteConfigsReady();
    if (GlobalMediation::SDK_KEY.Value().empty())
        Note("no SDK key (ADS_SDK_KEY): the SDK will not start");
}

void AdsDebugPanel::Note(const std::string& line) {
    answers_.push_back(line);
    while (answers_.size() > kAnswerLines) answers_.pop_front();
    if (eng::TextLabel* label = _answers.TryGet()) {
        std::string text;
        for (const auto& l : answers_) text += (text.empty() ? "" : "\n") + l;
        label->text = text;
    }
}

// The callback owns a copy of the line and holds the panel by handle, not by pointer, because the
// ad service may run it long after the key press.
AdService::Callback AdsDebugPanel::Noting(std::string line) {
    // Answers may come after a reload destroyed the panel: then they go nowhere.
    return [self = eng::Handle<AdsDebugPanel>(this), line] {
        if (AdsDebugPanel* panel = self.TryGet()) panel->Note(line);
    };
}

std::string AdsDebugPanel::Status() {
    auto& service = GetWorld().Service<eng::AdMediationService>();
    std::string s = "SDK (" + service.Implementation() + "): " +
                    (ads_ && ads_->IsMediationInitialized ? "initialised" : "not initialised");
    s += "\nBanner " + std::string(bannerShown_ ? "shown" : "hidden") + " · Rectangle " +
         (rectangleShown_ ? "shown" : "hidden");
    return s;
}

void AdsDebugPanel::Update() {
    const eng::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(eng::Key::R)) {
        GetWorld().LoadScene(GetWorld().ActiveSceneName());
        // The reload ends this frame's work, so another key pressed in the same frame starts no
        // request on the outgoing panel.
        return;
    }
    if (ads_) {
        // Numbered before the counter goes up, so the first request is "#1 ". Interstitials and
        // rewarded videos share the counter, and the answer carries the same number, which pairs
        // it with its request even when answers arrive out of order.
        const std::string n = "#" + std::to_string(requests_ + 1) + " ";
        if (input.GetKeyDown(eng::Key::B)) {
            bannerShown_ = !bannerShown_;
            if (bannerShown_) {
                ads_->ShowBannerBottom(nullptr);
                analytics_->SendShowAds(AdsType::Banner);
            } else {
                ads_->HideBannerBottom();
            }
        }
        if (input.GetKeyDown(eng::Key::M)) {
            rectangleShown_ = !rectangleShown_;
            if (rectangleShown_) {
                // The rectangle is not among the ads loaded when the SDK becomes ready, so it is
                // created here, and not before initialisation.
                if (ads_->IsMediationInitialized) ads_->LoadRectangleBanner();
                ads_->ShowRectangleBanner();
                analytics_->SendShowAds(AdsType::Rectangle);
            } else {
                ads_->HideRectangleBanner();
            }
        }
        if (input.GetKeyDown(eng::Key::I)) {
            ++requests_;
            // Noted before the request is made: a refused interstitial answers inside the call,
            // and its answer would otherwise stand above the question.
            Note(n + "interstitial asked");
            analytics_->SendShowAds(AdsType::Interstitial);
            ads_->ShowFullScreenAd(Noting(n + "interstitial: success"),
                                   Noting(n + "interstitial: failed"));
        }
        if (input.GetKeyDown(eng::Key::V)) {
            ++requests_;
            Note(n + "rewarded video asked");
            analytics_->SendShowAds(AdsType::Reward);
            ads_->ShowRewardVideoAd(Noting(n + "rewarded video: success (reward)"),
                                    Noting(n + "rewarded video: failed (no reward)"));
        }
    }
    // The wait also ends on its time-out, so a finished task does not prove that values arrived;
    // looking up a key tells the two cases apart.
    if (!remoteNoted_ && remoteValues_.IsDone()) {
        remoteNoted_ = true;
        Note(std::string("remote values: ") +
             (analytics_->GetRemoteConfigValue("SHOW_INTERSTICIAL_RATE", "").empty()
                  ? "not there, defaults apply"
                  : "in"));
    }
    if (eng::TextLabel* label = _status.TryGet()) label->text = Status();
}
