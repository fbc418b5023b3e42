/*
 * Counts coin arrivals through a subscription made in Awake, redrawing the label each time;
 * without a coin effect view the count stays at 0.
 */
#include "customers/CoinCounter.h"

#include <string>

#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"

void CoinCounter::Awake() {
    Show();
    if (CoinEffectView* coins = _coinEffectView.TryGet())
        coins->OnCoinArrived().Subscribe(*this, [this] {
            ++count_;
            Show();
            eng::Tween::PunchScale(&Node(), {0.2f, 0.2f, 0}, 0.25f, 1);
        });
}

// The sum exists only for display: 120 coins before and 3 arrived show 123, while Count() returns
// 3.
void CoinCounter::Show() {
    if (eng::TextLabel* label = _label.TryGet()) label->text = std::to_string(before_ + count_);
}

void CoinCounter::DeclareFields(eng::FieldList<CoinCounter>& f) {
    f.Add("_coinEffectView", &CoinCounter::_coinEffectView);
    f.Add("_label", &CoinCounter::_label);
}
