#include "core/quality/target_size.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "core/platform/size_text.h"

namespace plumvex {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Digits of a number part; false when there are none or too many to be sane.
bool TakeDigits(std::string_view& s, std::uint64_t& value, int& count, int maxCount) {
  value = 0;
  count = 0;
  while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
    if (++count > maxCount) return false;
    value = value * 10 + std::uint64_t(s.front() - '0');
    s.remove_prefix(1);
  }
  return true;
}

struct TKept {
  int Setting = 0;
  std::vector<std::uint8_t> Bytes;
};

TTargetFit MakeFit(TKept kept, std::uint64_t target, int encodes) {
  TTargetFit fit;
  fit.Setting = kept.Setting;
  fit.Bytes = std::move(kept.Bytes);
  fit.Target = target;
  fit.Met = fit.Bytes.size() <= target;
  fit.Encodes = encodes;
  return fit;
}

}  // namespace

std::optional<std::uint64_t> ParseTargetSize(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  // 12 whole digits and 6 decimals are far beyond any picture's file; the
  // product with the unit is taken in 128 bits, so nothing can overflow.
  std::uint64_t whole = 0, fraction = 0;
  int wholeDigits = 0, fractionDigits = 0;
  if (!TakeDigits(s, whole, wholeDigits, 12)) return std::nullopt;
  if (!s.empty() && s.front() == '.') {
    s.remove_prefix(1);
    if (!TakeDigits(s, fraction, fractionDigits, 6)) return std::nullopt;
  }
  if (wholeDigits + fractionDigits == 0) return std::nullopt;

  s = TrimBlanks(s);
  unsigned __int128 unit = 1;
  if (!s.empty()) {
    const char c = char(std::toupper(static_cast<unsigned char>(s.front())));
    if (c == 'K' || c == 'M') {
      unit = c == 'K' ? 1024 : 1024 * 1024;
      s.remove_prefix(1);
    }
  }
  if (!s.empty() && std::toupper(static_cast<unsigned char>(s.front())) == 'B') s.remove_prefix(1);
  if (!s.empty()) return std::nullopt;

  unsigned __int128 scale = 1;
  for (int i = 0; i < fractionDigits; ++i) scale *= 10;
  // Whole bytes, rounded down: a limit must never be exceeded by rounding.
  const unsigned __int128 bytes = ((whole * scale + fraction) * unit) / scale;
  if (bytes < 1) return std::nullopt;
  return std::uint64_t(bytes);
}

TTargetFit FitHighestSetting(int lowest, int highest, std::uint64_t target,
                             const TEncodeAtSetting& encode) {
  if (lowest > highest) throw std::invalid_argument("empty range of settings");
  // Invariant: every setting above `hi` was seen too large, every setting
  // below `lo` was seen to fit; `fits` is the highest that fitted so far.
  std::optional<TKept> fits, smallestOver;
  int encodes = 0;
  int lo = lowest, hi = highest;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    std::vector<std::uint8_t> bytes = encode(mid);
    ++encodes;
    if (bytes.size() <= target) {
      fits = TKept{mid, std::move(bytes)};
      lo = mid + 1;
    } else {
      if (!smallestOver || bytes.size() < smallestOver->Bytes.size())
        smallestOver = TKept{mid, std::move(bytes)};
      hi = mid - 1;
    }
  }
  return MakeFit(fits ? std::move(*fits) : std::move(*smallestOver), target, encodes);
}

TTargetFit FitSmallestOf(std::span<const int> settings, std::uint64_t target,
                         const TEncodeAtSetting& encode) {
  if (settings.empty()) throw std::invalid_argument("no settings to choose from");
  std::optional<TKept> smallest;
  for (const int setting : settings) {
    std::vector<std::uint8_t> bytes = encode(setting);
    if (!smallest || bytes.size() < smallest->Bytes.size())
      smallest = TKept{setting, std::move(bytes)};
  }
  return MakeFit(std::move(*smallest), target, int(settings.size()));
}

std::string TargetMissText(const TTargetFit& fit) {
  return fit.Met ? std::string() : TargetMissText(fit.Target, fit.Size());
}

std::string TargetMissText(std::uint64_t target, std::uint64_t size) {
  if (size <= target) return {};
  // Below a kilobyte the size text would round to "0 Kb" or "1 Kb".
  const auto text = [](std::uint64_t bytes) {
    return bytes < 1024 ? std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes")
                        : SizeText(bytes);
  };
  return "Target " + text(target) + " missed by " + text(size - target);
}

}  // namespace plumvex
