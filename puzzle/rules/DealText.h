#pragma once
// The board's text form, as the harness's --deal takes it and BoardState::ToDealText writes it:
// containers separated by ";", type ids (bottom first) by ","; an empty field is an empty
// container ("1,1,2;3;;" is four containers). Engine-free, like the rest of the rules core.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Brisk::SortPuzzle {

/// The longest deal text read, in bytes (64 KiB: far above any board a scene can show). The
/// same figure as the engine's FileSizeLimits::kDeal, which docs/file-limits.md lists.
inline constexpr size_t kDealTextMaxBytes = 64 * 1024;

/// Parses a deal text into one list of type ids per container. On error (a value longer than
/// kDealTextMaxBytes, an id that is not a whole number from 1) returns nullopt and sets `error`
/// to one line starting with "--deal".
std::optional<std::vector<std::vector<int>>> ParseDeal(const std::string& text, std::string& error);

}  // namespace Brisk::SortPuzzle
