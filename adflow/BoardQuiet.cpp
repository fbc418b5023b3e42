/*
 * Answers from the world's current state and keeps none of its own, checking the opening effect,
 * then the pieces, then the presenter's model and rules.
 */
#include "adflow/BoardQuiet.h"

#include "board/InGameRootView.h"
#include "board/PieceView.h"
#include "framework/ZKPopupManager.h"
#include "platform/scene/World.h"
#include "puzzle/InGamePresenter.h"

bool BoardIsQuiet(eng::World& world) {
    if (auto* root = world.FindFirstObjectOfType<InGameRootView>(); root && root->OpeningPlaying())
        return false;
    for (PieceView* piece : world.FindObjectsOfType<PieceView>())
        if (piece->IsMoving()) return false;
    auto* presenter = world.FindFirstObjectOfType<Brisk::SortPuzzle::InGamePresenter>();
    // With no presenter or no model yet there is no level to wait for, so only the checks above
    // count.
    if (!presenter || !presenter->Model()) return true;
    if (presenter->Model()->IsPicking()) return false;
    if (presenter->RulesBoard().IsLevelClear()) {
        // Cleared: quiet once the popup is up (the clear sequence ends with it).
        ZKPopupManager* popups = ZKPopupManager::I();
        // A missing manager or popup reads as not quiet.
        ClearPopup* popup = popups ? popups->GetClearPopup().TryGet() : nullptr;
        return popup && popup->Node().ActiveInHierarchy();
    }
    return true;
}
