/*
 * Decides whether a press on the hint control may search now. Start fills free_ and installs
 * TakeHint as the control's gate; TakeHint spends a free hint or asks AdFlow for a video, whose
 * grant comes back through Granted.
 */
#include "adflow/HintBudget.h"

#include <string>

#include "adflow/AdFlow.h"
#include "platform/scene/World.h"

using Brisk::SortPuzzle::HintControl;

void HintBudget::Start() {
    free_ = _freeHints;
    if (!_hintControl)
        _hintControl = eng::Handle<HintControl>(GetWorld().FindFirstObjectOfType<HintControl>());
    if (HintControl* hint = _hintControl.TryGet())
        hint->SetAskGate([self = eng::Handle<HintBudget>(this)] {
            HintBudget* budget = self.TryGet();
            // Once the budget is gone the gate lets each request through.
            return budget ? budget->TakeHint() : true;
        });
    Update();
}

void HintBudget::Update() {
    if (eng::TextLabel* label = _countLabel.TryGet()) label->text = CountText();
}

std::string HintBudget::CountText() const {
    if (free_ > 0) return std::to_string(free_);
    const AdFlow* ads = AdFlow::I();
    return ads && ads->Enabled() ? kOfferText : "0";
}

bool HintBudget::TakeHint() {
    HintControl* hint = _hintControl.TryGet();
    // Checked before free_ is touched, so a repeated press spends nothing.
    if (hint && (hint->Shown() || hint->Searching())) return true;  // the same hint again
    AdFlow* ads = AdFlow::I();
    if (free_ > 0) {
        --free_;
        if (ads) ++ads->Hints().freeUsed;
        return true;
    }
    if (ads)
        ads->OfferRewardedHint([self = eng::Handle<HintBudget>(this)] {
            if (HintBudget* budget = self.TryGet()) budget->Granted();
        });
    // Refuses this press even when a video was opened: the hint comes later, from Granted, which
    // leaves free_ at zero.
    return false;
}

void HintBudget::Granted() {
    if (HintControl* hint = _hintControl.TryGet()) hint->Request();
}

void HintBudget::DeclareFields(eng::FieldList<HintBudget>& f) {
    f.Add("_hintControl", &HintBudget::_hintControl);
    f.Add("_countLabel", &HintBudget::_countLabel);
    f.Add("_freeHints", &HintBudget::_freeHints).Min(0);
}
