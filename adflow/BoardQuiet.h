#pragma once
// Whether the level's board is at rest, so something may cover it: no opening effect plays,
// no piece is lifted or moving, and a cleared level has reached its clear popup (its clear
// animation is over). A World without a board is at rest.

namespace eng {
class World;
}

bool BoardIsQuiet(eng::World& world);
