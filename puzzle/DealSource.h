#pragma once
// The seam between the level's presenter and whatever decides the board a level starts with
// (the stage flow deals each stage its own board). The presenter asks the source at the very
// start of its level start, before it reads the containers' start lists, so the board is the
// source's whatever order the scene gives their components. A scene without a source plays
// its own start lists (or the presenter's random deal).

namespace eng {
class World;
}

namespace Brisk::SortPuzzle {

class IDealSource {
public:
    virtual ~IDealSource() = default;
    /// Puts this level's board into the board view's start lists (and turns the presenter's
    /// random deal off when it does). Called by the presenter once per level start; a source
    /// that dealt already (its own start ran first) does nothing the second time. May throw
    /// BoardConfigurationError for a board the scene cannot show.
    virtual void DealBoard() = 0;
};

/// The first live, active component of the World that implements IDealSource, or nullptr.
IDealSource* FindDealSource(eng::World& world);

}  // namespace Brisk::SortPuzzle
