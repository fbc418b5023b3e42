/*
 * Ties each opening effect's class to the string that names it in scene files; the strings carry
 * no namespace, and changing one breaks scenes that use it.
 */
#include "effects/opening/OpeningEffectTypes.h"

#include "effects/opening/DefaultStartEffectView.h"
#include "effects/opening/LaunchCannonEffectView.h"
#include "effects/opening/PutPiecesEffectView.h"
#include "platform/serialize/ComponentRegistry.h"

void RegisterOpeningEffectComponents(eng::ComponentRegistry& registry) {
    registry.Register<Brisk::SortPuzzle::DefaultStartEffectView>("DefaultStartEffectView");
    registry.Register<Brisk::SortPuzzle::PutPiecesEffectView>("PutPiecesEffectView");
    registry.Register<LaunchCannonEffectView>("LaunchCannonEffectView");
}
