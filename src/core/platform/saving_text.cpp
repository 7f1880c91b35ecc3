/*
 * Turns two byte counts into the signed whole per-cent change the window shows, computing in long
 * double and rounding with lround, which rounds halves away from zero.
 */
#include "core/platform/saving_text.h"

#include <cmath>

namespace plumvex {

std::optional<int> SavingPercent(std::uint64_t original, std::uint64_t result) {
  if (original == 0) return std::nullopt;
  // For example, 1000 to 380 bytes gives (380 − 1000) × 100 / 1000 = −62, shown as "−62 %".
  const long double change = (static_cast<long double>(result) - static_cast<long double>(original)) * 100.0L /
                             static_cast<long double>(original);
  return int(std::lround(static_cast<double>(change)));
}

std::string SavingText(std::uint64_t original, std::uint64_t result) {
  const std::optional<int> percent = SavingPercent(original, result);
  if (!percent) return {};
  std::string text = *percent < 0 ? "\u2212" : *percent > 0 ? "+" : "";
  text += std::to_string(std::abs(*percent));
  text += "\u00a0%";
  return text;
}

}  // namespace plumvex
