#pragma once
// "Make it fit N KB": choosing the setting of a format whose file stays within
// a size limit. The search knows nothing of formats: it is given a function
// that encodes the picture with setting k and returns the file's bytes, so any
// pipeline can be searched (target_encoders.h adapts today's writers).
//
//  - FitHighestSetting: for settings where a higher one gives a larger file
//    (JPEG quality 1..100, colour count index 0..7). Binary search: at most
//    ceil(log2(n + 1)) encodes, 7 for 1..100, 4 for the eight colour counts.
//  - FitSmallestOf: for settings that are all lossless (the TIF schemes): every
//    one is encoded and the smallest file wins.
//
// When nothing fits, the smallest file seen is kept and the fit is reported as
// missed, with the excess in bytes. A fit that is met never holds more bytes
// than the target.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plumvex {

// A size limit in bytes from its text: digits with an optional decimal part
// and an optional suffix K (1024 bytes) or M (1024 * 1024 bytes), either case,
// optionally followed by B, with blanks allowed around the number:
// "200K" -> 204800, "1.5M" -> 1572864, "123456" -> 123456. Empty when the
// text is no such size or gives less than one byte.
std::optional<std::uint64_t> ParseTargetSize(std::string_view text);

// Encodes the picture with one setting and returns the whole file.
using TEncodeAtSetting = std::function<std::vector<std::uint8_t>(int setting)>;

// The outcome of a target-size search.
struct TTargetFit {
  int Setting = 0;                  // the setting the kept file was made with
  std::vector<std::uint8_t> Bytes;  // that file
  std::uint64_t Target = 0;         // the limit searched for, in bytes
  bool Met = false;                 // Bytes.size() <= Target
  int Encodes = 0;                  // encodes the search made

  std::uint64_t Size() const { return Bytes.size(); }
  // How many bytes the kept file is over the target; 0 when met.
  std::uint64_t MissedBy() const { return Met ? 0 : Size() - Target; }
};

// The highest setting in lowest..highest whose file fits `target`, assuming
// the size grows with the setting. Every file kept is one that `encode`
// returned; when even `lowest` does not fit, the smallest file seen (that of
// `lowest` when sizes do grow) is kept and Met is false. Throws
// std::invalid_argument for an empty range; whatever `encode` throws passes.
TTargetFit FitHighestSetting(int lowest, int highest, std::uint64_t target,
                             const TEncodeAtSetting& encode);

// The smallest file among `settings` (the first of equal sizes), Met when it
// fits `target`. Throws std::invalid_argument for no settings.
TTargetFit FitSmallestOf(std::span<const int> settings, std::uint64_t target,
                         const TEncodeAtSetting& encode);

// What the status bar and the command line say about a missed target:
// "Target 200 Kb missed by 12.5 Kb"; a size below a kilobyte is given in
// bytes ("Target 1 byte missed by 542 bytes"). Empty for a fit that was met.
std::string TargetMissText(const TTargetFit& fit);
// The same for a file of `size` bytes against a limit of `target` bytes.
std::string TargetMissText(std::uint64_t target, std::uint64_t size);

}  // namespace plumvex
