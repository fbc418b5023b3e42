#pragma once
// The coin counter at the place coins fly to: counts the coins that arrived in this level
// (it starts at 0 with every load of the level) and shows the number, with a small bump as
// each one lands.

#include "customers/CoinEffectView.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"

class CoinCounter : public eng::Component {
public:
    /// Listens to the coin effect's arrivals for this component's lifetime and shows 0.
    void Awake() override;
    /// Coins arrived so far in this level.
    int Count() const { return count_; }
    /// Coins earned before this level, shown added to Count() (the player's total); 0 unless set.
    void SetShownBefore(int coins) {
        before_ = coins;
        Show();
    }

    static void DeclareFields(eng::FieldList<CoinCounter>& f);

private:
    void Show();

    eng::Handle<CoinEffectView> _coinEffectView;
    eng::Handle<eng::TextLabel> _label;
    int count_ = 0;
    int before_ = 0;
};
