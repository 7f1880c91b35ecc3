#pragma once
// The saving of a result against the original file, as the window shows it
// beside the result's size: the change in whole per cent, "−62 %" for a file
// 62 % smaller, "+8 %" for a larger one, "0 %" when they round to the same.
#include <cstdint>
#include <optional>
#include <string>

namespace plumvex {

// The change from `original` to `result` bytes in whole per cent, halves away
// from zero; nothing when the original size is unknown (0).
std::optional<int> SavingPercent(std::uint64_t original, std::uint64_t result);

// Its text, in UTF-8 with a real minus sign (U+2212) and a no-break space
// before "%" so that the figure never wraps apart; empty when unknown.
std::string SavingText(std::uint64_t original, std::uint64_t result);

}  // namespace plumvex
