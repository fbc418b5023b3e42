#pragma once
// The level's hints: _freeHints free ones per level (a restart or the next level brings them
// back), then each hint asks the ad flow for a rewarded video and comes when its answer is
// success. Pressing Hint while a hint is on show or still being searched costs nothing (it is
// the same hint). With ads off there is nothing to offer: the free hints are all.
//
// Sits beside the Hint button; its count label shows the free hints left, and at zero "AD"
// (the button now offers a video) or, with ads off, "0". The gate it sets on HintControl
// outlives it safely. A grant that comes after its level was left (a reload under the ad) goes
// nowhere: the new level starts with its own free hints.

#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"
#include "puzzle/assist/HintControl.h"

class HintBudget : public eng::Component {
public:
    /// What the count label reads at zero while a video can be offered.
    static constexpr const char* kOfferText = "AD";

    /// Sets the gate on the hint control (the first in the World when unset).
    void Start() override;
    /// Keeps the count label up to date.
    void Update() override;

    /// The gate: true lets the asked-for hint search now.
    bool TakeHint();
    int FreeLeft() const { return free_; }
    /// The count label's text now.
    std::string CountText() const;

    static void DeclareFields(eng::FieldList<HintBudget>& f);

private:
    void Granted();

    eng::Handle<Brisk::SortPuzzle::HintControl> _hintControl;
    eng::Handle<eng::TextLabel> _countLabel;
    int _freeHints = 3;

    int free_ = 0;
};
