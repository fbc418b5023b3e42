#pragma once
// The empty opening effect: the pieces simply stand where the board view placed them.

#include "puzzle/BoardViewContract.h"

namespace Brisk::SortPuzzle {

class DefaultStartEffectView : public InGameStartEffectView {
public:
    void Setup(const std::vector<InitPiecePair>&) override {}
    /// An already completed task.
    eng::AsyncTask LaunchStartEffect() override;
};

}  // namespace Brisk::SortPuzzle
