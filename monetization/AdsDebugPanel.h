#pragma once
// The panel of the "Ads" debug scene: a person presses keys (or the scene's buttons) to show
// the banner, the rectangle, an interstitial and a rewarded video through AdService, and
// reads each answer on screen. It makes its own ad and analytics services: the Ads scene
// holds no level, so the level's AdFlow and AnalyticsFlow (adflow/), which make them in the
// game, are not there.
//
//   B  shows or hides the bottom banner      M  shows or hides the rectangle
//   I  requests an interstitial              V  requests a rewarded video
//   R  reloads the scene
// The stand-in's cards close with their Close button or Escape. Each request also sends its
// analytics event (Ads:Banner, ...), and the panel says when the remote values are in.

#include <deque>
#include <memory>
#include <string>

#include "monetization/AdService.h"
#include "monetization/AnalyticsService.h"
#include "platform/flow/AsyncTask.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"

class AdsDebugPanel : public eng::Component {
public:
    /// How many answers stay on screen, the newest last.
    static constexpr size_t kAnswerLines = 8;

    /// The SDK's state and the state of each ad.
    eng::Handle<eng::TextLabel> _status;
    /// The answers so far.
    eng::Handle<eng::TextLabel> _answers;

    /// Makes the services and boots the ads.
    void Start() override;
    /// Reads the keys and refreshes the status.
    void Update() override;

    /// The answers on screen, oldest first (tests read them).
    const std::deque<std::string>& Answers() const { return answers_; }
    AdService* Ads() { return ads_.get(); }

    static void DeclareFields(eng::FieldList<AdsDebugPanel>& f);

private:
    void Note(const std::string& line);
    /// A callback that notes `line` if the panel still exists when it runs.
    AdService::Callback Noting(std::string line);
    std::string Status();

    std::unique_ptr<AdService> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    eng::AsyncTask remoteValues_;
    bool remoteNoted_ = false;
    bool bannerShown_ = false, rectangleShown_ = false;
    int requests_ = 0;
    std::deque<std::string> answers_;
};
