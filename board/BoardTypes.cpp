/*
 * Enters the three view classes in the caller's registry, each under a string equal to its class
 * name.
 */
#include "board/BoardTypes.h"

#include "board/InGameRootView.h"
#include "board/PieceContainerView.h"
#include "board/PieceView.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterBoardComponents(eng::ComponentRegistry& registry) {
    registry.Register<InGameRootView>("InGameRootView");
    registry.Register<PieceContainerView>("PieceContainerView");
    registry.Register<PieceView>("PieceView");
}
