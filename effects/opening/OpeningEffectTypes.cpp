#include "effects/opening/OpeningEffectTypes.h"

#include "effects/opening/DefaultStartEffectView.h"

void RegisterOpeningEffectComponents(eng::ComponentRegistry& registry) {
    registry.Register<Brisk::SortPuzzle::DefaultStartEffectView>("DefaultStartEffectView");
}
