#pragma once
// The parts of a drawn frame, as QA tells them apart to measure what each one costs: the
// window renderer can leave parts out (`sortpuzzle --leave-out glass,ui`) and counts the draw calls
// and instances of each (docs/rendering.md). A player's run leaves nothing out.
//
// How a node's part is found (the scene's own node names, no tags): under a root named
// "Customers" or "SpeechBalloon", customers; under a node named "Piece" and a number, candies;
// a mesh on a node named "Glass" of the board, glass; every other mesh, board (the shelf, the
// jars' rims, bases, corks and shadows, the cannon, the hint). Particle bursts and the UI
// under a node named "Coins" are coins-particles; the rest of the UI is ui. The backdrop is the
// full-screen gradient under the scene, materials the shader materials shown on screen.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

enum class RenderPart : unsigned {
    Backdrop,
    Board,
    Glass,
    Candies,
    Customers,
    CoinsParticles,
    Ui,
    Materials,
};
constexpr size_t kRenderPartCount = 8;

// Header only: the command line reads part names without linking the engine.
inline constexpr const char* kRenderPartNames[kRenderPartCount] = {
    "backdrop", "board", "glass", "candies", "customers", "coins-particles", "ui", "materials"};

/// "backdrop", "board", "glass", "candies", "customers", "coins-particles", "ui", "materials".
inline const char* RenderPartName(RenderPart part) {
    const auto i = static_cast<size_t>(part);
    return i < kRenderPartCount ? kRenderPartNames[i] : "?";
}

/// The part of that name; nullopt for any other text.
inline std::optional<RenderPart> RenderPartNamed(const std::string& name) {
    for (size_t i = 0; i < kRenderPartCount; ++i)
        if (name == kRenderPartNames[i]) return static_cast<RenderPart>(i);
    return std::nullopt;
}

/// Every name, separated by ", " (for messages).
inline std::string RenderPartNames() {
    std::string s;
    for (size_t i = 0; i < kRenderPartCount; ++i)
        s += (i ? ", " : "") + std::string(kRenderPartNames[i]);
    return s;
}

/// Parts as a set of bits, one per part.
class RenderParts {
public:
    bool Has(RenderPart p) const { return (bits_ >> static_cast<unsigned>(p)) & 1u; }
    void Add(RenderPart p) { bits_ |= 1u << static_cast<unsigned>(p); }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const RenderParts&) const = default;

private:
    unsigned bits_ = 0;
};

/// Counts per part, indexed by RenderPart.
using RenderPartCounts = std::array<int, kRenderPartCount>;

}  // namespace eng
