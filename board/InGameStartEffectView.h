#pragma once
// The contract between the board view and the opening effects that bring the board into
// place when a level starts. The board view calls Setup once per level (after it placed the
// starting pieces and the model was built) and LaunchStartEffect once when the game starts,
// awaiting each effect before launching the next. Nothing here blocks taps.

#include <vector>

#include "platform/flow/AsyncTask.h"
#include "platform/scene/Component.h"

class PieceContainerView;
class PieceView;

/// One container and the pieces it holds when the level starts (element 0 at the bottom).
struct InitPiecePair {
    eng::Handle<PieceContainerView> Container;
    std::vector<eng::Handle<PieceView>> Pieces;
};

class IInGameStartEffectView {
public:
    virtual ~IInGameStartEffectView() = default;
    /// Prepares the board (hide, re-parent, record positions); starts no animation. `pairs`
    /// is the board view's own cache and lives as long as the board view.
    virtual void Setup(const std::vector<InitPiecePair>& pairs) = 0;
    /// Runs the effect; the task completes when it is over.
    virtual eng::AsyncTask LaunchStartEffect() = 0;
};

/// Scene component base of every opening effect; the board view lists effects through it.
class InGameStartEffectView : public eng::Component, public IInGameStartEffectView {};
