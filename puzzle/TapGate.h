#pragma once
// Holds the level's taps while something covers the board: a full-screen ad, the settings
// panel, a pause. Each holder names itself ("ad", "settings", ...); while any name is held,
// InGameInputManager turns no touch and no container button into a tap. Persistent, so a
// holder that outlives a reload (an ad on screen) keeps the new level's board held too.

#include <set>
#include <string>

#include "framework/ZKSingletonBehaviour.h"
#include "platform/serialize/ComponentRegistry.h"

namespace Brisk::SortPuzzle {

class TapGate : public ZKSingletonBehaviour<TapGate> {
public:
    /// Holds the taps for `holder` (holding twice under one name is one hold).
    void Hold(const std::string& holder) { holders_.insert(holder); }
    /// Ends `holder`'s hold; an unknown name does nothing.
    void Release(const std::string& holder) { holders_.erase(holder); }
    bool Held() const { return !holders_.empty(); }
    bool HeldBy(const std::string& holder) const { return holders_.count(holder) != 0; }
    /// Whether `holder` is the one name holding the taps: nothing else covers the board.
    bool HeldOnlyBy(const std::string& holder) const {
        return holders_.size() == 1 && HeldBy(holder);
    }

    /// Whether the World's gate (if any) holds the taps now.
    static bool TapsHeld() {
        TapGate* gate = I();
        return gate && gate->Held();
    }

    static void DeclareFields(eng::FieldList<TapGate>& f) { DeclareSingletonFields(f); }

private:
    std::set<std::string> holders_;
};

}  // namespace Brisk::SortPuzzle
