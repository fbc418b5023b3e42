/*
 * Runs a coroutine that ends at once, touching no piece.
 */
#include "effects/opening/DefaultStartEffectView.h"

namespace Brisk::SortPuzzle {

eng::AsyncTask DefaultStartEffectView::LaunchStartEffect() { co_return; }

}  // namespace Brisk::SortPuzzle
